#include "Match/Scene/PlayerBadge.h"

#include "Widgets/Buttons.h"
#include "Widgets/Labels.h"
#include "Widgets/LevelStar.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

PlayerBadge::PlayerBadge(Corner corner, const Profile& profile, std::function<void()> onPictureClicked)
    : left(corner == Corner::Left), panel(Sprite::create(left ? "profilebg_left.png" : "profilebg.png")) {
    const float inset = panel->width() / 2;
    add(panel, {left ? inset : width() - inset, height() / 1.1f});
    panel->add(LevelStar::create("xp_star_main.png", profile.level, 24),
               panel->pointAt(left ? 0.8f : 0.2f, 0.5f));
    addName(profile);

    picture = add(Sprite::create("img_mask.png"), {});
    picture->setTexture("user.png");
    picture->setTexture(profile.picture);
    profileButton = add(makeButton("profile_bg.png", std::move(onPictureClicked)), {});
    const float besidePanel = inset + profileButton->width() / 2;
    placePicture(panel->position() + Vec2{left ? besidePanel : -besidePanel, 0});
}

void PlayerBadge::addName(const Profile& profile) {
    Label* name = makeLabel(profile.name, 26);
    name->setMaxWidth(0.56f * panel->width());
    if (profile.centredName) {
        panel->add(name, panel->pointAt(left ? 0.3f : 0.7f, 0.5f));
    } else {
        name->setAnchor(left ? kAnchorLeft : kAnchorRight);
        panel->add(name, panel->pointAt(left ? 0.1f : 0.9f, 0.5f));
    }
}

void PlayerBadge::repositionItems(const Rect& board) {
    const Rect box = panel->boundingBox();
    placePicture({(left ? box.maxX() + board.minX() : box.minX() + board.maxX()) / 2, panel->y()});
    if (!profileButton->boundingBox().intersects(board)) return;

    // It may lie over the board's frame, but not over the pocket.
    constexpr float kFrameWidth = 40;
    panel->setScale(std::min((board.minX() + kFrameWidth) / panel->width(), 1.0f));
    const Rect small = panel->boundingBox();
    panel->setPosition({left ? small.width / 2 : width() - small.width / 2, height() - small.height / 2});
    const Vec2 half = profileButton->centre();
    placePicture({left ? half.x : width() - half.x, height() - small.height - half.y});
}

void PlayerBadge::placePicture(Vec2 point) {
    picture->setPosition(point);
    profileButton->setPosition(point);
}
