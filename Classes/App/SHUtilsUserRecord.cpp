// The members of SHUtils that keep the local user record.

#include "App/BotSeed.h"
#include "App/Commons.h"
#include "App/Counters.h"
#include "App/JsonFields.h"
#include "App/JsonNumber.h"
#include "App/Keys.h"
#include "App/RecordRequest.h"
#include "App/SHUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

constexpr const char* kTextKeys[] = {keys::kObjectId,    keys::kNickName,        keys::kEmail,
                                     keys::kImageUrl,    keys::kFacebookId,      keys::kPushKey,
                                     keys::kDateOfBirth, keys::kUnlockedStrikers};

constexpr const char* kReceivedTextKeys[] = {keys::kObjectId, keys::kSessionToken,    keys::kNickName,
                                             keys::kEmail,    keys::kImageUrl,        keys::kFacebookId,
                                             keys::kPushKey,  keys::kUnlockedStrikers};

void storeIfPresent(const Dictionary* user, const char* key) {
    if (const String* value = user->get<String>(key)) settings().setString(key, value->text);
}

/// A new guest is named after the start of their id, so that guests can be told apart.
void storeName(const Dictionary* user) {
    constexpr std::size_t kIdBytesInName = 4;
    const std::string name = SHUtils::shortenName(user->text(keys::kNickName));
    if (name != "Guest") return settings().setString(keys::kNickName, name);

    const std::string id = user->text(keys::kObjectId);
    const std::string guestName = "Guest_" + std::string(utf8::truncate(id, kIdBytesInName));
    const RecordRequest change("profile", json::object({{"field", keys::kNickName}, {"text", guestName}}));
    counters::setText(keys::kNickName, guestName);
}

void storeDateOfBirth(const Dictionary* user) {
    const Dictionary* date = json::objectField(user, keys::kDateOfBirth);
    if (date) settings().setString(keys::kDateOfBirth, split(date->text("iso"), 'T').front());
}

}  // namespace

// Absent is sound: it reads as 0 or the empty text. Present, a field has its type, and a counter a whole
// number that it can hold; a counter below 0, which two devices spending at once can leave, reads as 0.
bool SHUtils::isSoundRecord(const Dictionary* user) {
    if (!user || user->text(keys::kObjectId).empty()) return false;
    for (const char* key : kReceivedTextKeys) {
        if (user->get(key) && !user->get<String>(key)) return false;
    }
    for (const char* key : counters::kKeys) {
        const auto* number = user->get<JsonNumber>(key);
        if (user->get(key) && !(number && counters::isSound(number->doubleValue))) return false;
    }
    const Dictionary* date = json::objectField(user, keys::kDateOfBirth);
    return !user->get(keys::kDateOfBirth) || (date && date->get<String>("iso"));
}

void SHUtils::saveCurrentuser(const Dictionary* user) {
    if (!isSoundRecord(user)) return logError("a record of the wrong shape was not stored");
    // The token and the id come first: renaming a guest needs both.
    storeIfPresent(user, keys::kSessionToken);
    settings().setString(keys::kObjectId, user->text(keys::kObjectId));
    storeName(user);
    storeIfPresent(user, keys::kUnlockedStrikers);
    for (const char* key : {keys::kEmail, keys::kImageUrl, keys::kFacebookId, keys::kPushKey}) {
        settings().setString(key, user->text(key));
    }
    storeDateOfBirth(user);
    botseed::adopt(*user);
    counters::restore(*user);
    log("data saved");
}

Dictionary* SHUtils::getCurrentuser() {
    auto* user = make<Dictionary>();
    for (const char* key : kTextKeys) {
        user->setText(key, settings().getString(key));
    }
    for (const char* key : counters::kKeys) {
        user->setText(key, std::to_string(counters::get(key)));
    }
    return user;
}

std::string SHUtils::getCurrentUserObjID() {
    return settings().getString(keys::kObjectId);
}

int SHUtils::getCurrentUserTotalEarnings() {
    return settings().getInt(keys::kTotalWinnings);
}

bool SHUtils::isCurrentUserLogedin() {
    return !getCurrentUserObjID().empty();
}

bool SHUtils::isCurrentUserFBLogedin() {
    return !settings().getString(keys::kFacebookId).empty();
}

void SHUtils::logoutCurrentUser() {
    // While the token is still there, so that pushes stop being routed to this device.
    Commons::updateDataBaseStringValue(keys::kPushKey, "");
    // After that change, as requests to the backend keep their order. A token that stays valid would let
    // whoever finds it later play on as this player.
    const std::string token = settings().getString(keys::kSessionToken);
    if (!token.empty()) {
        http().send(tagged("logout", httpPostObject(backendUrl("/logout"), "{}", SESSION_TOKEN + token)),
                    Lifetime::forever(), [](const HttpResponse*) {});
    }
    for (const char* key : {keys::kObjectId, keys::kSessionToken, keys::kFacebookId, keys::kPushKey}) {
        settings().setString(key, "");
    }
    settings().flush();
    disbaleOneSignal();
}
