/*
 * Opens the player's own profile and another player's public profile in a running game and
 * compares the texts and pictures on screen with the data behind them. The own profile follows the
 * signed-in account, while the public one is built from a dictionary, so a test can hand it a
 * record of its choice. The fixture puts the profile into a fresh scene and steps the game before
 * a test looks at the screen. The last test serves pictures from web pages of its own and changes
 * the configured base URL to decide which of them counts as the picture service.
 */
#include <gmock/gmock.h>

#include "App/Commons.h"
#include "App/JsonConverter.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "App/StrikerCatalogue.h"
#include "Popups/Profile/ProfileLayer.h"
#include "Popups/Profile/PublicViewProfileLayer.h"
#include "engine/platform/Files.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/Button.h"
#include "tests/driver/LiveGameTest.h"
#include "tests/driver/WebPage.h"

using namespace engine;
using testing::Contains;
using testing::IsSupersetOf;

namespace {

class ProfileTest : public LiveGameTest {
protected:
    void open(Node* profile) {
        auto* scene = make<Scene>();
        scene->addChild(profile);
        game.open(scene);
        game.step(2);
    }

    // Matches sprites by the name of their texture, so a picture that repeats, such as a bar,
    // counts once for each sprite that draws it.
    int countPictures(std::string_view file) const {
        return std::ranges::count(game.findAll<Sprite>(), file,
                                  [](const Sprite* sprite) { return sprite->texture()->name(); });
    }
};

TEST_F(ProfileTest, TheOwnProfileShowsTheRecordAndKeepsTouchesFromTheScreenBelow) {
    const auto account = signIn({{keys::kNickName, "Ada"},
                                 {keys::kGames, 9},
                                 {keys::kWins, 7},
                                 {keys::kBestTime, 125},
                                 {keys::kUnlockedStrikers, "0,3,21"}});
    Commons::getInstance()->userProfileTexture = textures().load("coin_large.png");
    open(ProfileLayer::create());
    Scene* scene = director().runningScene();
    int clicksBelow = 0;
    // The button lies under the profile at -1, so a tap at the centre reaches it only if the
    // profile lets the touch through.
    scene->add(Button::create("tab_blue.png"), scene->centre(), -1)->onClick([&] { ++clicksBelow; });

    // 7 wins of 9 games are 77.8 percent and show as 77, so the share is cut, not rounded. 125
    // seconds are 2 minutes and 5 seconds, shown as 2:5 without a leading zero.
    EXPECT_THAT(game.texts(), IsSupersetOf<std::string>({"Ada", account.objectId, "7 of 9", "77 %", "2:5"}));
    for (const char* picture : {"silver.png", "jade.png", "pearl.png", "coin_large.png"}) {
        EXPECT_TRUE(game.findPicture(picture)) << picture;
    }
    EXPECT_THAT(java.events(), Contains("Check Own Profile"));

    game.tap(scene->centre());
    EXPECT_EQ(clicksBelow, 0);
    game.tapPicture("btn_back.png");
    // The same tap counts once the profile is closed, which shows that the button could be reached
    // and that the zero before was the profile's doing.
    game.tap(scene->centre());
    EXPECT_EQ(clicksBelow, 1);
}

TEST_F(ProfileTest, APublicProfileShowsTheRecordAndItsStriker) {
    const StrikerRow& striker = StrikerCatalogue::find(24);
    open(PublicViewProfileLayer::create(json::object({{keys::kNickName, "Rival"},
                                                      {keys::kGames, 3},
                                                      {keys::kWins, 1},
                                                      {keys::kPotted, 8},
                                                      {keys::kBestTime, 59},
                                                      {keys::kSelectedStriker, striker.strikerID}})));

    EXPECT_THAT(game.texts(), IsSupersetOf({"Rival", "1 of 3", "33 %", "8", "0:59"}));
    EXPECT_TRUE(game.findPicture(striker.strikerImage));
    // A point of power, time or aim is one bar whatever its colour, so the three colours together
    // must add up to the striker's three values.
    EXPECT_EQ(countPictures("bar_green.png") + countPictures("bar_yellow.png") + countPictures("bar_red.png"),
              striker.powerValue + striker.timeValue + striker.aimValue);
    EXPECT_THAT(java.events(), Contains("Check other's Profile"));
}

TEST_F(ProfileTest, AHostileRecordGivesDefaultsThatFitTheScreen) {
    // A field of the wrong type falls back like a missing one: a list as the name gives "Player",
    // null games give 0. Negative counts show as 0, and 1e30 wins of 1e30 games still give 100 %.
    // The line break in the last name becomes a space, and the long name is cut and ends in three
    // dots.
    const struct {
        std::string record;
        std::vector<testing::Matcher<std::string>> texts;
    } cases[] = {
        {"{}", {"Player", "0 of 0", "0 %", "0:0"}},
        {R"({"NickName": [], "objectId": 1, "num_of_games": null, "selected_striker": {}, "imageURL": 4})",
         {"Player", "0 of 0"}},
        {R"({"num_of_games": -1, "num_of_wins": -2147483648, "num_of_loos": -61, "selected_striker": -1})",
         {"0 of 0", "0:0"}},
        {R"({"num_of_games": 1e30, "num_of_wins": 1e30, "num_of_poted": 1e30, "selected_striker": 20})",
         {"100 %"}},
        {R"({"NickName": "a\nb)" + std::string(100'000, 'W') + "\"}",
         {testing::MatchesRegex("a bW+\\.\\.\\.")}},
    };
    for (const auto& [record, texts] : cases) {
        // The trace is shortened because the last record is over 100,000 characters long.
        SCOPED_TRACE(record.substr(0, 60));
        open(PublicViewProfileLayer::create(JsonConverter::dictionaryFrom(record)));
        EXPECT_THAT(game.texts(), IsSupersetOf(texts));
        for (const Label* label : game.findAll<Label>()) {
            EXPECT_LE(label->worldBoundingBox().maxX(), visibleSize().width) << label->text();
        }
    }
}

TEST_F(ProfileTest, OnlyAPictureOfThePictureServiceReplacesThePlaceholder) {
    const std::string path = *files().find("coin_large.png");
    // Both pages serve the same real picture, so a refusal must come from the address and not from
    // the bytes.
    const WebPage service(*readFile(path));
    const WebPage elsewhere(*readFile(path));
    const WebPage noPicture("<html>");
    // Its own address belongs to the service of its case, but it answers with a redirect to
    // another origin, so checking just the first address would not be enough.
    const WebPage leadingOff("", "302 Found", WebPage::redirectTo(elsewhere.url()));
    const auto profileWith = [](const std::string& url) {
        return PublicViewProfileLayer::create(json::object({{keys::kImageUrl, url}}));
    };

    const struct {
        // The page whose origin is the picture service for this case. It is a reference, so the
        // pages above have to outlive the table.
        const WebPage& picturesFrom;
        std::string url;
    } refused[] = {
        {service, "file://" + path},
        {noPicture, noPicture.url()},
        // Another player chose these, to see who looks at them.
        {service, elsewhere.url()},
        {service, service.origin() + "/../page"},
        {leadingOff, leadingOff.url()},
    };
    for (const auto& [picturesFrom, url] : refused) {
        config().facebookGraphBaseUrl = picturesFrom.origin();
        open(profileWith(url));
        EXPECT_TRUE(game.findPicture("user.png")) << url;
    }
    config().facebookGraphBaseUrl = service.origin();
    // This one is gone before its picture arrives.
    profileWith(service.url());
    // No scene holds that layer, so draining the pool lets go of it after its request was made.
    drainAutoreleasePool();

    // Opened with the same number of steps as the refused ones, so it also shows that a picture
    // can arrive in that time.
    open(profileWith(service.url()));
    EXPECT_FALSE(game.findPicture("user.png"));
}

}  // namespace
