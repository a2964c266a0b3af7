// What stands round the board, on every shape of screen: nothing covers the board or another part, and
// nothing is cut by the screen's edge but what is drawn to run off it.

#include "App/Config.h"
#include "App/Keys.h"
#include "Match/Hud/ItemButton.h"
#include "Match/Hud/Panel.h"
#include "Match/Scene/MatchMenu.h"
#include "Match/Scene/PlayerBadge.h"
#include "Widgets/LevelStar.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSnow.h"
#include "engine/ui/Button.h"
#include "tests/driver/GameTest.h"
#include "tests/driver/MatchSetup.h"
#include "tests/driver/ScriptedPlayer.h"
#include "tests/driver/TestBackend.h"

using namespace engine;

namespace {

// 16:9, 20:9 and 4:3. The first is also the width from which the racks must keep their full size.
const Size kShapes[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};
/// A plate that touches the screen's top or bottom reads as cut off.
constexpr float kEdgeMargin = 4;
/// Letters smaller than this are hard to read on a phone held at arm's length.
constexpr float kSmallestLetters = 18;

// Maps two opposite corners and sorts them, so a node that is mirrored or turned upside down still
// gives a rectangle of positive size.
Rect onScreen(const Node& node) {
    const Vec2 a = node.toWorldSpace({0, 0});
    const Vec2 b = node.toWorldSpace({node.width(), node.height()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Each side is held at zero before multiplying, or two negative sides, say -10 and -5, would give
// an area of 50 for rectangles that lie apart. Parts that only touch give 0.
float overlap(const Rect& one, const Rect& other) {
    const Rect common = one.intersection(other);
    return std::max(common.width, 0.0f) * std::max(common.height, 0.0f);
}

// Measures how long one unit of the label's own x axis is on screen, which takes in the scale of
// all its parents: a font size of 36 at half scale gives 18. It holds for text that is not
// rotated.
float letterSize(const Label& label) {
    return label.fontSize() * (label.toWorldSpace({1, 0}).x - label.toWorldSpace({0, 0}).x);
}

class HudLayoutTest : public GameTest, public testing::WithParamInterface<Size> {
protected:
    // The name and the powder are stored before the match opens, so that it starts with them. The
    // board is measured only after the match has run a while, and the tests compare against that
    // one measurement.
    HudLayoutTest() : GameTest({.screen = GetParam()}) {
        config().backendBaseUrl = TestBackend::shared().url();
        // As long as a stored name may be, and wide.
        settings().setString(keys::kNickName, "WWWWWWWWWW");
        settings().setInt(keys::kPowder, 1);
        matchsetup::openBotMatch(game, {});
        game.run(1);
        board = onScreen(ScriptedPlayer::board()->boardTable().boardSprite());
    }
    // The configuration is shared by the whole process, so the test server's address must not stay
    // behind for the next test.
    ~HudLayoutTest() override { config() = Config(); }

    Label& text(std::string_view words) {
        // Throws because ASSERT macros need a function that returns void. GoogleTest reports the
        // exception as a failure of the running test.
        Label* label = game.findText(words);
        if (label == nullptr) throw std::runtime_error("no text " + std::string(words));
        return *label;
    }

    Rect board;
};

TEST_P(HudLayoutTest, TheNamePlatesAndPicturesStandBesideTheBoardAndWhollyOnScreen) {
    const Size screen = GetParam();
    // The plates are checked at the top and bottom only, since they may run off the sides. The
    // names written below are held to the left and right edges instead.
    for (const char* plate : {"profilebg_left.png", "profilebg.png"}) {
        SCOPED_TRACE(plate);
        const Rect box = onScreen(*game.findPicture(plate));
        EXPECT_EQ(overlap(box, board), 0);
        EXPECT_GE(box.minY(), kEdgeMargin);
        EXPECT_LE(box.maxY(), screen.height - kEdgeMargin);
    }
    for (const Node* button : game.findAll<Button>()) {
        if (dynamic_cast<const PlayerBadge*>(button->parent()) == nullptr) continue;
        EXPECT_EQ(overlap(onScreen(*button), board), 0);
    }

    const std::vector<LevelStar*> stars = game.findAll<LevelStar>();
    for (const LevelStar* star : stars) {
        EXPECT_EQ(overlap(onScreen(*star), board), 0);
    }
    for (const char* name : {"WWWWWWWWWW", "Guest4711"}) {
        SCOPED_TRACE(name);
        const Label& label = text(name);
        const Rect box = onScreen(label);
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), screen.width);
        for (const LevelStar* star : stars) {
            EXPECT_EQ(overlap(box, onScreen(*star)), 0);
        }
    }
}

TEST_P(HudLayoutTest, TheRacksMeetTheBoardsFrameOnBothSidesAlike) {
    const std::vector<Panel*> racks = game.findAll<Panel>();
    ASSERT_EQ(racks.size(), 2);
    float inside[2];
    for (int i = 0; i < 2; ++i) {
        const Rect rack = onScreen(*racks[i]);
        // How far the rack reaches past the board's near edge, with the side told by the centres.
        // A rack ending at 422 beside a board that starts at 420 gives 2 and fails; a gap gives a
        // negative number, which passes if both sides have the same.
        inside[i] =
            rack.centre().x < board.centre().x ? rack.maxX() - board.minX() : board.maxX() - rack.minX();
        EXPECT_LE(inside[i], 0.5f) << "rack " << i << " lies under the frame";
    }
    EXPECT_NEAR(inside[0], inside[1], 0.5f);
    const Rect left = onScreen(*racks[0]);
    const Rect right = onScreen(*racks[1]);
    EXPECT_NEAR(left.height, right.height, 0.5f);
    EXPECT_NEAR(left.centre().y, right.centre().y, 0.5f);
    // Only a screen too narrow for the item buttons beside them shrinks the racks.
    if (GetParam().width >= kShapes[0].width) {
        EXPECT_NEAR(left.height, racks[0]->height(), 0.5f);
    }
}

TEST_P(HudLayoutTest, TheItemButtonsAreAsLargeInEveryShapeAndClearOfEverythingElse) {
    const std::vector<ItemButton*> items = game.findAll<ItemButton>();
    ASSERT_EQ(items.size(), 2);
    std::vector<Rect> others = {board, onScreen(*game.findPicture("left_counter_panel.png")),
                                onScreen(*game.findPicture("profilebg_left.png"))};
    for (const Panel* rack : game.findAll<Panel>()) {
        others.push_back(onScreen(*rack));
    }
    for (const Button* button : game.findAll<Button>()) {
        // Entries of the match menu are left out, and so are the item buttons, which would
        // otherwise be found to overlap themselves. The two are compared with each other at the
        // end.
        const bool menuEntry = dynamic_cast<const MatchMenu*>(button->parent()) != nullptr;
        if (dynamic_cast<const ItemButton*>(button) == nullptr && !menuEntry)
            others.push_back(onScreen(*button));
    }
    for (const ItemButton* item : items) {
        const Rect box = onScreen(*item);
        // The width on screen equals the node's own width only at a scale of 1, so a layout that
        // shrinks the buttons to make room fails here.
        EXPECT_NEAR(box.width, item->width(), 0.5f) << "a thumb needs the whole button";
        EXPECT_GE(box.minX(), 0);
        for (const Rect& other : others) {
            EXPECT_EQ(overlap(box, other), 0);
        }
    }
    EXPECT_EQ(overlap(onScreen(*items[0]), onScreen(*items[1])), 0);
}

TEST_P(HudLayoutTest, TheScoreBoxStandsWholeAndBalancedBesideTheRackAndItsLettersReadable) {
    const Rect scores = onScreen(*game.findPicture("left_counter_panel.png"));
    EXPECT_GE(scores.minX(), kEdgeMargin) << "its plate would read as cut off";
    for (const Panel* rack : game.findAll<Panel>()) {
        EXPECT_EQ(overlap(scores, onScreen(*rack)), 0);
    }
    const Rect lowerRack = onScreen(ScriptedPlayer::board()->sidePanels().panel(Seat::Lower));
    // The box has as much room to the screen's left edge as to the rack: in a strip 300 wide, a
    // box of 200 starts at 50 and ends at 250.
    EXPECT_NEAR(scores.minX(), lowerRack.minX() - scores.maxX(), 1) << "off the middle of its strip";
    for (const char* words : {"Wins", "0 - 0"}) {
        EXPECT_GE(letterSize(text(words)), kSmallestLetters) << words;
    }
}

TEST_P(HudLayoutTest, PowderFallsOnThePlayingSurfaceAlone) {
    // Powder can be used only once the player may move, and the snow is looked for one step after
    // that.
    ASSERT_TRUE(game.runUntil(ScriptedPlayer::canPlay, 60));
    ASSERT_TRUE(ScriptedPlayer(game).usePowder());
    game.step();
    const ParticleSnow* snow = game.find<ParticleSnow>();
    ASSERT_NE(snow, nullptr);
    const Node* clip = snow->parent();
    // The snow's own bounds say little about where it shows, so this climbs to the nearest
    // ancestor that clips its children. Reaching the root without one leaves null, and the test
    // stops there.
    while (clip && !clip->clipsChildren())
        clip = clip->parent();
    ASSERT_NE(clip, nullptr);
    // Within the cushions' faces, which the frame stands outside.
    const Rect surface = clip->worldBoundingBox();
    const BoardGeometry& geometry = ScriptedPlayer::board()->geometry();
    const Size inside = geometry.playingArea();
    EXPECT_NEAR(surface.centre().x, board.centre().x, 1);
    EXPECT_NEAR(surface.centre().y, board.centre().y, 1);
    // Compares shares of the board rather than lengths, because the board's scale on screen
    // differs from the units of its geometry.
    EXPECT_NEAR(surface.width / board.width, inside.width / geometry.board.width, 0.002f);
    EXPECT_NEAR(surface.height / board.height, inside.height / geometry.board.height, 0.002f);
}

// Names each case by its size, such as 1920x1080. Without the casts to int the text would hold a
// decimal point, which GoogleTest does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest, testing::ValuesIn(kShapes), [](const auto& shape) {
    return std::to_string(static_cast<int>(shape.param.width)) + "x" +
           std::to_string(static_cast<int>(shape.param.height));
});

}  // namespace
