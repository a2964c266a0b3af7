/*
 * Tests who hears a touch: listeners by their order, buttons by the course of a press, and message
 * boxes above everything else. Listeners write their names into a shared list and buttons raise a
 * shared counter, so both the order and the number of reactions can be compared after the driver
 * has sent its touches.
 */
#include "engine/ui/Button.h"
#include "tests/engine/StageTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

constexpr Vec2 kSpot{400, 200};

class TouchTest : public StageTest {
protected:
    // Only replaces what happens at the end of a touch and leaves swallowing as it was. The name
    // is captured by value because the listener outlives this call.
    TouchListener* record(TouchListener* listener, const std::string& name) {
        listener->onEnded = [this, name](const Touch&) { heard.push_back(name); };
        return listener;
    }

    Button* addButton() {
        Button* button = scene().add(Button::create(kTestButton), kSpot);
        button->onClick([this] { ++clicks; });
        return button;
    }

    std::vector<std::string> heard;
    int clicks = 0;
};

}  // namespace

TEST_F(TouchTest, ListenersAreAskedFromTheFrontUntilOneSwallows) {
    record(scene().addTouchListener(), "scene");
    record(scene().add(make<Node>(), {}, 5)->addTouchListener(), "front");
    TouchListener* middle = record(addNode()->addTouchListener(), "middle");
    record(scene().add(make<Node>(), {}, -1)->addTouchListener(), "behind");
    // A listener with a negative priority of its own is asked before all those that belong to
    // nodes.
    record(director().touches().addListener(-1), "fixed");
    Node* hidden = addNode();
    // This one would swallow the touch, but its node is invisible, so it must not be asked at all.
    record(hidden->swallowTouches(), "hidden");
    hidden->setVisible(false);

    driver.tap(kSpot);
    // Nodes are asked from the highest order to the lowest. The scene comes after its children of
    // order 0 and above, but before the one at -1.
    EXPECT_THAT(heard, ElementsAre("fixed", "front", "middle", "scene", "behind"));

    heard.clear();
    middle->swallows = true;
    driver.tap(kSpot);
    EXPECT_THAT(heard, ElementsAre("fixed", "front", "middle"));
}

TEST_F(TouchTest, AButtonClicksOnlyWhenThePressEndsOnItWhileItIsUsable) {
    Button* button = addButton();
    driver.tap(kSpot);
    EXPECT_EQ(clicks, 1);

    // Five attempts that must not click: sliding off, sliding on from outside, a cancelled touch,
    // a button disabled during the press, and a tap on the disabled button.
    driver.drag(kSpot, {1500, 900});
    driver.drag({1500, 900}, kSpot);
    driver.touchDown(kSpot);
    driver.touchCancel();
    driver.touchDown(kSpot);
    button->setEnabled(false);
    driver.touchUp(kSpot);
    driver.tap(kSpot);
    EXPECT_EQ(clicks, 1);

    button->setEnabled(true);
    // Two fingers that overlap on one button make a single click, which takes the count from 1 to
    // 2.
    driver.touchDown(kSpot, 0);
    driver.touchDown(kSpot, 1);
    driver.touchUp(kSpot, 0);
    driver.touchUp(kSpot, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(TouchTest, MessageBoxesAreModalQueueUpAndOutliveTheScene) {
    MessageBox::show("first", "Title");
    // The same message again is not queued twice, so after the first is dismissed the second text
    // follows directly.
    MessageBox::show("first", "Title");
    MessageBox::show("second", "Title");
    driver.open(make<Scene>());
    // Added after the change, so the button is in the new scene. The box from the old one must
    // still keep the tap away from it.
    addButton();
    driver.tap(kSpot);
    EXPECT_EQ(clicks, 0);

    // Not even a listener that takes every touch keeps the player from the box's button.
    TouchListener* block = director().touches().addListener(-9999);
    block->swallows = true;
    EXPECT_EQ(driver.dismissMessage(), "Title: first");
    EXPECT_EQ(driver.message(), "Title: second");
    driver.press(Key::Enter);
    EXPECT_EQ(driver.message(), "");

    // Without this the blocking listener would swallow the last tap, and the button could not show
    // that the boxes are gone.
    block->remove();
    driver.tap(kSpot);
    EXPECT_EQ(clicks, 1);
}
