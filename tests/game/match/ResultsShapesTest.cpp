// The results screen on every shape of screen: what comes and goes over it covers nothing it explains.

#include "App/Config.h"
#include "App/GameData.h"
#include "App/JsonFields.h"
#include "App/Keys.h"
#include "Match/WinningScene.h"
#include "Widgets/LevelStar.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/TestBackend.h"

using namespace engine;

namespace {

const Size kShapes[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};
// How long the screen is watched: at 60 frames a second, about 240 steps.
constexpr float kPointsSeconds = 4;
constexpr float kFrame = 1.0f / 60;

class ResultsShapesTest : public GameTest, public testing::WithParamInterface<Size> {
protected:
    // The scene shows the result held in the shared GameData, so the winner, points and opponent
    // are filled in before it is opened. The 60 points and the name Ada are the words that the
    // test later looks for.
    ResultsShapesTest() : GameTest({.screen = GetParam()}) {
        config().backendBaseUrl = TestBackend::shared().url();
        settings().setString(keys::kNickName, "Ada");
        GameData& match = *GameData::getinstance();
        match.lastGameWinner = GameData::kLocalPlayerWon;
        match.playerSkillLevel = 1;
        match.winningPoints = 60;
        match.opponentData = json::object({{keys::kNickName, "Rival"}});
        game.open(WinningScene::createScene());
    }
    ~ResultsShapesTest() override { config() = Config(); }
};

TEST_P(ResultsShapesTest, TheExperiencePointsCoverNoStarBadgeOrName) {
    const Label* points = game.findText("60 Experience Points");
    ASSERT_NE(points, nullptr);
    std::vector<const Node*> covered{game.findPicture("text_winner_win.png"), game.findText("Ada")};
    for (const LevelStar* star : game.findAll<LevelStar>())
        covered.push_back(star);
    // Stops here if a picture or name was not found, since the loop below dereferences every
    // entry.
    ASSERT_THAT(covered, testing::Not(testing::Contains(nullptr)));
    // The points come and go while the scene runs, so one look would not do: every frame is
    // checked, and those in which the label is not on screen are passed over. The boxes are read
    // anew each time, as either node may have moved.
    for (float time = 0; time < kPointsSeconds; time += kFrame) {
        game.step();
        if (!game.isOnScreen(*points)) continue;
        for (const Node* node : covered) {
            EXPECT_FALSE(points->worldBoundingBox().intersects(node->worldBoundingBox())) << "after " << time;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultsShapesTest, testing::ValuesIn(kShapes), [](const auto& shape) {
    return std::to_string(static_cast<int>(shape.param.width)) + "x" +
           std::to_string(static_cast<int>(shape.param.height));
});

}  // namespace
