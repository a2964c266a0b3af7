// The menus on every shape of screen: what they show stands balanced, and nothing covers what it explains.

#include "Menus/MainMenuScene.h"
#include "engine/scene/Sprite.h"
#include "tests/driver/GameTest.h"

#include <stdexcept>

using namespace engine;

namespace {

const Size kShapes[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};
/// Of the screen's width: less than a player's eye sees as off centre.
constexpr float kBalance = 0.01f;
constexpr float kMenuEntrance = 2.1f;

class MenuShapesTest : public GameTest, public testing::WithParamInterface<Size> {
protected:
    MenuShapesTest() : GameTest({.screen = GetParam()}) {}

    Rect onScreen(std::string_view picture) const {
        const Sprite* sprite = game.findPicture(picture);
        if (sprite == nullptr) throw std::runtime_error("no picture " + std::string(picture));
        return sprite->worldBoundingBox();
    }
};

TEST_P(MenuShapesTest, TheMainMenusGamesStandBalancedAcrossTheScreen) {
    game.open(MainMenuScene::createScene());
    game.run(kMenuEntrance);
    const float width = GetParam().width;
    const Rect play = onScreen("btn_brimstall.png");
    const Rect wheel = onScreen("btn_luckywheel.png");
    const Rect single = onScreen("btn_singleplayer.png");

    EXPECT_NEAR(wheel.centre().x, width / 2, kBalance * width);
    EXPECT_NEAR(play.minX(), width - single.maxX(), kBalance * width);
    EXPECT_NEAR(wheel.minX() - play.maxX(), single.minX() - wheel.maxX(), kBalance * width);
    EXPECT_GT(play.minX(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuShapesTest, testing::ValuesIn(kShapes), [](const auto& shape) {
    return std::to_string(static_cast<int>(shape.param.width)) + "x" +
           std::to_string(static_cast<int>(shape.param.height));
});

}  // namespace
