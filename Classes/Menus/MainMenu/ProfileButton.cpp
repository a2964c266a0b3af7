#include "Menus/MainMenu/ProfileButton.h"

#include "App/Commons.h"
#include "App/Keys.h"
#include "App/LevelTable.h"
#include "App/PictureDownload.h"
#include "Widgets/Labels.h"
#include "Widgets/LevelStar.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

constexpr char kPlate[] = "btn_profile_bg.png";
constexpr char kPressedPlate[] = "btn_profile_bgon.png";
constexpr char kFrame[] = "btn_profile_bg copy.png";
constexpr char kPressedFrame[] = "btn_profile_bgon copy.png";

/// From the middle of the plate to that of its window.
constexpr Vec2 kPictureOffset{0.0715f * Commons::kDesignSize.width, 0};
constexpr int kBehindPlate = -10;
constexpr int kStarZ = 5;
constexpr int kFrameZ = 11;
constexpr float kDownloadDelay = 0.1f;

}  // namespace

ProfileButton::ProfileButton() : Button(kPlate, kPressedPlate) {
    profileFrame = add(Sprite::create(kFrame), centre(), kFrameZ);
    add(makeLeftLabel(settings().getString(keys::kNickName), 28), pointAt(0.08f, 0.25f))
        ->setMaxWidth(0.55f * width());
    addLevel();
    addPicture();
}

void ProfileButton::addLevel() {
    const Level level = LevelTable::playerLevel();
    Sprite* xpBar = add(Sprite::create("xp_bar.png"), pointAt(0.038f, 0.7343f));
    xpBar->setAnchor(kAnchorLeft);
    xpBar->setScaleX(level.progress);
    add(LevelStar::create("xp_star_main.png", level.number, 24), pointAt(0.967f, 0.1708f), kStarZ);
}

void ProfileButton::addPicture() {
    profilePicture = add(Sprite::create("profilepic_main.png"), centre() + kPictureOffset, kBehindPlate);
    if (Texture* known = Commons::getInstance()->userProfileTexture) return profilePicture->setTexture(known);
    scheduleOnce("loadImage", kDownloadDelay, [this] { loadImage(); });
}

void ProfileButton::loadImage() {
    downloadPicture(settings().getString(keys::kImageUrl), lifetime(), DownloadWait::WithBusyIndicator,
                    [this](Texture* picture) {
                        Commons::getInstance()->userProfileTexture = picture;
                        profilePicture->setTexture(picture);
                    });
}

void ProfileButton::disable() {
    setEnabled(false);
    setNormalPicture(kPressedPlate);
    profileFrame->setTexture(kPressedFrame);
}

void ProfileButton::onHighlightChanged(bool highlighted) {
    Button::onHighlightChanged(highlighted);
    profileFrame->setTexture(highlighted ? kPressedFrame : kFrame);
}
