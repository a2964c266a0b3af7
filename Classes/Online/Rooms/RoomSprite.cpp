/*
 * Shows a room's own picture, chosen by its id, and lays the prize, the entry fee and, where it
 * applies, the backshot notice over it.
 */
#include "Online/Rooms/RoomSprite.h"

#include "App/Commons.h"
#include "App/LanguageManager.h"
#include "App/RoomTable.h"
#include "Widgets/Labels.h"
#include "engine/core/Strings.h"

using namespace engine;

RoomSprite::RoomSprite(const Room& room) : Sprite(format("room%i.png", room.id)) {
    setTag(room.id);
    setPrice(room);
    // Takes the room's flag as it is, and the label appears when the flag is false.
    setNoBackshotsAllowed(room.backshotsAllowed);
}

void RoomSprite::setPrice(const Room& room) {
    add(makeLabel("Prize: " + Commons::returnStringOfInt(room.prize()), 40), pointAt(0.41f, 0.45f));
    add(makeLabel("Entry Fee: " + Commons::returnStringOfInt(room.entryFee()), 40), pointAt(0.517f, 0.25f));
}

void RoomSprite::setNoBackshotsAllowed(bool allowed) {
    if (!allowed) createNoBackshotsAllowedLabel();
}

void RoomSprite::createNoBackshotsAllowedLabel() {
    add(makeLabel(LanguageManager::getString("No backshots!"), 25), pointAt(0.517f, 0.2f));
}
