#include "Match/Scene/PlayerBadge.h"

#include "App/Commons.h"
#include "Widgets/Buttons.h"
#include "Widgets/Labels.h"
#include "Widgets/LevelStar.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

/// Backdrop left between a plate and the board's frame, or the screen's top edge.
constexpr float kMargin = 8;
/// Between the name and the level star.
constexpr float kStarGap = 6;
/// The name takes at most this share of its plate, beside the star.
constexpr float kNameShare = 0.56f;
/// From its start at 0.1 of the plate to the end of the well.
constexpr float kWholePlate = 0.82f;

}  // namespace

PlayerBadge::PlayerBadge(Corner corner, const Profile& profile, std::function<void()> onPictureClicked)
    : left(corner == Corner::Left), panel(Sprite::create(left ? "profilebg_left.png" : "profilebg.png")) {
    const float inset = panel->width() / 2;
    add(panel, {left ? inset : width() - inset, height() / 1.1f});
    star = panel->add(LevelStar::create("xp_star_main.png", profile.level, 24),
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
    centredName = profile.centredName;
    name = makeLabel(profile.name, 26);
    fitName();
    if (centredName) {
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

    // A narrow screen leaves only a strip beside the board. The plate moves to its top and is narrowed to fit
    // it, clear of the frame's gold corner, with the picture below. The name, at its size, then needs all of
    // the plate, and the star stands beside the picture.
    const float strip = left ? board.minX() : width() - board.maxX();
    const float squeeze = Commons::fittingScale(strip - kMargin, panel->width());
    panel->setScaleX(squeeze);
    star->setScaleX(1 / squeeze);
    name->setScaleX(1 / squeeze);
    const Rect narrow = panel->boundingBox();
    const float top = height() - kMargin;
    panel->setPosition({left ? narrow.width / 2 : width() - narrow.width / 2, top - narrow.height / 2});
    const Vec2 half = profileButton->centre();
    placePicture({left ? half.x : width() - half.x, top - narrow.height - half.y});

    const float starX = strip - kMargin - star->width() / 2;
    star->setPosition(panel->toNodeSpace(toWorldSpace({left ? starX : width() - starX, profileButton->y()})));
    if (centredName) name->setPosition(panel->centre());
    name->setMaxWidth(kWholePlate * narrow.width);
}

float PlayerBadge::bottom() const {
    return std::min(panel->boundingBox().minY(), profileButton->boundingBox().minY());
}

// The name keeps clear of the star, which stands at 0.8 of the plate, or at 0.2 across from the name.
void PlayerBadge::fitName() {
    const float shown = panel->width();
    const float starReach = star->width() / 2 + kStarGap;
    const float clearOfStar = centredName ? shown - 2 * starReach : 0.7f * shown - starReach;
    name->setMaxWidth(std::min(kNameShare * shown, clearOfStar));
}

void PlayerBadge::placePicture(Vec2 point) {
    picture->setPosition(point);
    profileButton->setPosition(point);
}
