/*
 * Works the settings both as a scene of the menus and as a popup over a match, by tapping pictures
 * and texts as a player would. Both forms share the stored switches, so what one changes the other
 * must show. The layout test needs no backend and runs a game driver of its own for each screen
 * shape.
 */
#include "App/Resources.h"
#include "App/SessionManager.h"
#include "Menus/Settings/SettingsScene.h"
#include "Popups/Settings/CreditsLayer.h"
#include "Popups/Settings/RulesLayer.h"
#include "Popups/Settings/SettingGamePlay.h"
#include "engine/scene/Label.h"
#include "engine/ui/ScrollView.h"
#include "tests/game/menus/MenuTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using SettingsTest = MenuTest;

TEST_F(SettingsTest, TheSwitchesAreStoredShownAndFeltOnlyWhenOn) {
    game.open(SettingsScene::createScene());
    ASSERT_TRUE(game.tapPicture("btn_sound1.png"));
    EXPECT_FALSE(settings().getBool(keys::kSound));
    // The digit in the picture is the state before the tap. Sound is already off, so switching
    // vibration on is felt once and not heard.
    ASSERT_TRUE(game.tapPicture("btn_vibrate0.png"));
    EXPECT_THAT(game.sounds(), IsEmpty());
    EXPECT_EQ(java.vibrations(), 1);

    game.open(makeSceneWith<SettingGamePlay>());
    // Vibration goes off first, while sound is still off; in the other order this tap would click
    // and the sound switch would vibrate.
    ASSERT_TRUE(game.tapPicture("btn_vibrate1.png"));
    ASSERT_TRUE(game.tapPicture("btn_sound0.png"));
    EXPECT_THAT(game.sounds(), ElementsAre(sounds::kClick));
    EXPECT_EQ(java.vibrations(), 1);
    EXPECT_TRUE(game.findPicture("btn_sound1.png") && game.findPicture("btn_vibrate0.png"));
}

TEST_F(SettingsTest, OfflineTheAccountRowLeadsToTheLoginScreen) {
    SessionManager::getSharedInstance()->offlineMode = true;
    game.open(SettingsScene::createScene());
    ASSERT_TRUE(game.tapText("CHANGE"));
    EXPECT_EQ(game.dismissMessage(), "Language: Coming Soon!");
    ASSERT_TRUE(game.tapText("LOGIN"));
    EXPECT_TRUE(game.find<MasterScene>());
}

TEST_F(SettingsTest, ThePopupsOfAMatchStackAndKeepTouchesFromTheBoard) {
    game.open(make<Scene>());
    int touchesOnBoard = 0;
    Scene* match = director().runningScene();
    // Listens on the scene under the popups, so it counts just the touches that they let through.
    match->addTouchListener()->onEnded = [&](const Touch&) { ++touchesOnBoard; };
    match->addChild(create<SettingGamePlay>(), 2000);
    ASSERT_TRUE(game.tapText("CHANGE"));
    EXPECT_EQ(game.message(), "");
    game.wheel(match->centre(), -20);
    game.run(1);

    for (const auto& [button, title] : {std::pair{"View Rules", "RULES"}, {"View Credits", "CREDITS"}}) {
        ASSERT_TRUE(game.tapText(button));
        EXPECT_TRUE(game.shows(title));
        game.sounds().clear();
        // This row belongs to the settings popup underneath; silence shows that the upper popup
        // kept the touch from it.
        game.tapText("CHANGE");
        EXPECT_THAT(game.sounds(), IsEmpty());
        game.tapPicture("btn_back.png");
        EXPECT_FALSE(game.shows(title));
    }
    game.tapPicture("btn_back.png");
    EXPECT_EQ(touchesOnBoard, 0);
    game.tap(match->centre());
    EXPECT_EQ(touchesOnBoard, 1);
}

TEST(SettingsLayoutTest, EveryLineCanBeScrolledToAndNoneOverlapsTheNext) {
    for (const Size screen : {Size{1920, 1080}, Size{2400, 1080}, Size{1440, 1080}}) {
        GameDriver game({.screen = screen});
        for (const auto makeScene : {makeSceneWith<SettingsScene>, makeSceneWith<SettingGamePlay>,
                                     makeSceneWith<RulesLayer>, makeSceneWith<CreditsLayer>}) {
            game.open(makeScene());
            SCOPED_TRACE(game.texts().front() + " at " + std::to_string(screen.width));
            const Node* content = game.find<ScrollView>()->content();
            float top = content->height();
            // Relies on the children running from top to bottom, with y growing upwards: a line
            // whose lower edge is at 900 lets the next reach up to 901, one unit being allowed for
            // rounding.
            for (const Node* line : content->children()) {
                Rect box = line->boundingBox();
                // Only wide labels, over 1536 on a 1920 screen, are measured again, wrapped at
                // their own width, to show that the box is tall enough for the text.
                if (const auto* label = dynamic_cast<const Label*>(line);
                    label && box.width > 0.8f * screen.width) {
                    const TextStyle style{
                        .font = label->font(), .size = label->fontSize(), .wrapWidth = box.width};
                    EXPECT_LE(fonts().measure(label->text(), style).height, box.height) << label->text();
                }
                EXPECT_LE(box.maxY(), top + 1);
                EXPECT_LE(box.maxX(), content->width() + 1);
                top = box.minY();
            }
            // A last line that ended below 0 would lie outside the content, out of reach of
            // scrolling.
            EXPECT_GE(top, 0);
        }
    }
}

}  // namespace
