/*
 * Checks that the activity indicator covers the screen and blocks touches while it runs, and that
 * neither effect outlasts a stop or a change of scene. Each test puts a button in the middle of a
 * scene and learns from tapping it whether touches get through.
 */
#include <gtest/gtest.h>

#include "App/ActivityIndicatorLayer.h"
#include "engine/ui/Button.h"
#include "tests/driver/GameTest.h"

using namespace engine;

namespace {

class ActivityIndicatorTest : public GameTest {
protected:
    void openSceneWithButton() {
        auto* scene = make<Scene>();
        // The high order puts the button far in front, so the indicator has to block even what
        // lies there.
        scene->add(Button::create("btn_back.png"), scene->centre(), 2000)->onClick([this] { ++clicks; });
        game.open(scene);
    }

    bool buttonWorks() {
        // Compares with the count before the tap, so it can be asked repeatedly within one test.
        const int before = clicks;
        game.tap(visibleSize().centre());
        return clicks > before;
    }

    bool isVisible() const { return game.findPicture("Activity/blackscreen.png"); }

    ActivityIndicatorLayer& indicator = *ActivityIndicatorLayer::getInstance();
    int clicks = 0;
};

TEST_F(ActivityIndicatorTest, BlocksEveryTouchUntilOneStop) {
    openSceneWithButton();
    // Starts and stops are not counted: a stop with nothing running leaves no debt, and one stop
    // ends two starts.
    indicator.stopActivity();
    indicator.startActivity();
    indicator.startActivity();
    game.run(1.5f);
    EXPECT_TRUE(isVisible());
    EXPECT_FALSE(buttonWorks());

    indicator.stopActivity();
    EXPECT_FALSE(isVisible());
    EXPECT_TRUE(buttonWorks());
}

TEST_F(ActivityIndicatorTest, LeavesNoInvisibleBlockOnTheNextScene) {
    openSceneWithButton();
    indicator.startActivity();
    // The scene changes with no stop in between, so the indicator must let go by itself.
    openSceneWithButton();
    EXPECT_FALSE(isVisible());
    EXPECT_TRUE(buttonWorks());

    // After losing its scene the indicator must not take itself for still running, or this start
    // would show nothing.
    indicator.startActivity();
    EXPECT_TRUE(isVisible());
    EXPECT_FALSE(buttonWorks());
}

}  // namespace
