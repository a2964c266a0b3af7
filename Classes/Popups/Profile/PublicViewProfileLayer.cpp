/*
 * Shows a user record that is passed in, which may be null or incomplete. init() swaps a null
 * record for an empty one, so the steps after it can read fields without a check. createUI() then
 * builds the frame, starts the picture's download and adds the statistics and strikers without
 * waiting for it.
 */
#include "Popups/Profile/PublicViewProfileLayer.h"

#include <algorithm>

#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/LanguageManager.h"
#include "App/PictureDownload.h"
#include "App/SHUtils.h"
#include "App/StrikerCatalogue.h"
#include "Widgets/Labels.h"
#include "Widgets/StatBars.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr std::size_t kShelfStrikers = 10;
/// Beside the box, which the selected striker fills.
constexpr float kShelfX = 0.73f;
/// From the end of a stat's caption to the middle of its first bar. One gap for all keeps the bars in
/// columns.
constexpr float kBarsGap = 36;

}  // namespace

bool PublicViewProfileLayer::init(const Dictionary* user) {
    if (!user) user = make<Dictionary>();
    // Only the keys go to the log, not the values.
    for (const auto& [key, value] : *user) {
        log("key is %s", key.c_str());
    }
    createUI(user);
    SHUtils::ShowFlurryEvent("Check other's Profile");
    return true;
}

void PublicViewProfileLayer::createUI(const Dictionary* user) {
    createFrame({.title = "PROFiLE",
                 .titleOutline = 5,
                 .nameSize = 60,
                 .nameOutline = 5,
                 .boxCaption = "Selected Striker:"},
                user);
    // Needs the picture that createFrame() made; "user.png" stays visible until the download hands
    // over a texture.
    loadImagewithURL(json::textField(user, keys::kImageUrl));

    const Statistic potted{"Discs Potted:", std::to_string(std::max(json::intField(user, keys::kPotted), 0))};
    // Four lines are as many as fit: the first lands exactly on kTopLineY.
    addStatistics({gamesWon(user), winPercentage(user), potted, bestTime(user)});

    addSelectedStriker(StrikerCatalogue::find(json::intField(user, keys::kSelectedStriker)));
    addStrikerList(std::vector<std::string>(kShelfStrikers, "silver.png"), kShelfX);
}

void PublicViewProfileLayer::addSelectedStriker(const StrikerRow& striker) {
    // The mount stands in the right part of the box, clear of the captions that end at 0.3 and the
    // bars beside them.
    box->add(makeMountedStriker(striker.strikerImage), box->pointAt(0.8f, 0.42f));
    addStrikerStat("Power", striker.powerValue, 0.55f);
    addStrikerStat("Clock", striker.timeValue, 0.42f);
    addStrikerStat("Aim", striker.aimValue, 0.29f);
}

void PublicViewProfileLayer::addStrikerStat(const char* caption, int value, float y) {
    const Label* label =
        box->add(makeRightLabel(LanguageManager::getString(caption), 35), box->pointAt(0.3f, y));
    // Measured from the caption's position, which is its right end, so the caption's length in any
    // language does not move the bars.
    box->add(StatBars::create(value), label->position() + Vec2{kBarsGap, 0});
}

void PublicViewProfileLayer::loadImagewithURL(const std::string& url) {
    // The callback writes to this popup's picture, so it must not run after the popup is gone;
    // lifetime() goes along with the request for that reason.
    downloadPicture(url, lifetime(), DownloadWait::InBackground,
                    [this](Texture* downloaded) { picture->setTexture(downloaded); });
}
