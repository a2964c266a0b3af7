/*
 * Tests scrolling containers by sending drags, taps and wheel turns at fixed screen points and
 * reading back offsets, clicks and callbacks. The scroll view and table fixtures are their own
 * delegates, so what the views report lands in counters or a list that the tests compare. All
 * views share one size and corner, which lets expected world positions be worked out from the
 * constants. Gliding and springing back need time, so the driver runs on before a final offset is
 * checked.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TableView.h"
#include "tests/engine/StageTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

constexpr Size kView{600, 400};
constexpr Vec2 kCorner{100, 100};
// The centre of a view of size kView at kCorner: 100 + 600 / 2 and 100 + 400 / 2.
constexpr Vec2 kMiddle{400, 300};

/// A column 2000 long, with a button in the middle of what shows at first.
class ScrollViewTest : public StageTest, public ScrollViewDelegate {
protected:
    // At the top the content offset is 400 - 2000 = -1600. The button at height 1800 in the
    // content then shows at 100 + 1800 - 1600 = 300, right under kMiddle.
    ScrollViewTest() {
        view = scene().add(ScrollView::create(kView, ScrollDirection::Vertical), kCorner);
        view->setContentSize({0, 2000});
        view->setDelegate(this);
        button = view->content()->add(Button::create(kTestButton), {300, 1800});
        button->onClick([this] { ++clicks; });
    }

    void scrollViewDidStop(ScrollView*) override { ++stops; }
    /// From the top.
    float scrolled() const { return view->contentOffset().y + 1600; }

    ScrollView* view;
    Button* button;
    int clicks = 0;
    int stops = 0;
};

TEST_F(ScrollViewTest, AShakyTapPressesAButtonButADragDoesNot) {
    // Eight units of movement still count as a tap: the button clicks and the content stays
    // exactly where it was.
    driver.drag(kMiddle, kMiddle + Vec2{0, 8});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scrolled(), 0);
    EXPECT_FALSE(view->wasDragged());

    // The button follows the finger, so it is still under it at the end.
    driver.touchDown(kMiddle);
    driver.touchMove(kMiddle + Vec2{0, 120});
    // The finger rests for half a second before it lifts, so the release has no speed left to
    // fling with.
    driver.run(0.5f);
    driver.touchUp(kMiddle + Vec2{0, 120});
    driver.run(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scrolled(), 120, 1) << "a finger that has come to rest flings nothing";
    EXPECT_EQ(stops, 1);
}

TEST_F(ScrollViewTest, AFlingGlidesOnAndATouchCatchesItWithoutPressing) {
    // The finger lifts while still moving. It travelled only 60, so more than 90 a few frames
    // later must come from the glide.
    driver.drag(kMiddle, kMiddle + Vec2{0, 60}, 3);
    driver.step(3);
    EXPECT_GT(scrolled(), 90);
    EXPECT_GT(view->scrollDistance().y, 10);

    // The button is tapped where it is now, in the middle of the glide. That touch only stops the
    // content, and the offset must not change at all afterwards.
    ASSERT_TRUE(driver.tap(button));
    const float caughtAt = scrolled();
    driver.run(1);
    EXPECT_EQ(scrolled(), caughtAt);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, ItGivesWayBeyondItsEndsAndSpringsBack) {
    driver.touchDown(kMiddle);
    driver.touchMove(kMiddle - Vec2{0, 150});
    // Beyond the end the content follows the finger only in part: it moves by more than 10 but by
    // less than the 150 that the finger does.
    EXPECT_THAT(scrolled(), testing::AllOf(testing::Lt(-10), testing::Gt(-150)));
    driver.touchCancel();
    driver.run(2);
    EXPECT_EQ(scrolled(), 0);

    // The finger covers 890 of the 1600 there are to scroll. The fling has to do the rest and
    // settle exactly on the end.
    driver.drag({400, 110}, {400, 1000}, 3);
    driver.run(3);
    EXPECT_EQ(scrolled(), 1600);
}

TEST_F(ScrollViewTest, TheWheelScrollsUpToTheEndsAndClippedButtonsCannotBePressed) {
    view->setWheelStep(100);
    // The first turn is outside the view and must be ignored, and the second pushes against the
    // top, where there is nowhere to go. Only the last two count: (1 + 3) * 100 = 400.
    driver.wheel({1500, 300}, -1);
    driver.wheel(kMiddle, 5);
    driver.wheel(kMiddle, -1);
    driver.wheel(kMiddle, -3);
    driver.run(1);
    EXPECT_EQ(scrolled(), 400);

    // Scrolled by 400, the button's centre is at height 700, while the view ends at 500. The tap
    // lands on the button but outside the view.
    driver.tap(button->worldBoundingBox().centre());
    EXPECT_EQ(clicks, 0);
}

using ListViewTest = StageTest;

TEST_F(ListViewTest, ItemsKeepTheirMarginWhenTheyAreScaledLater) {
    auto* list = scene().add(ListView::create(kView, ScrollDirection::Vertical), kCorner);
    list->setItemMargin(20);
    // The anchors differ so that the layout has to place items by their boxes and not by their
    // positions.
    for (const Vec2 anchor : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 1}}) {
        Node* item = make<Node>();
        item->setSize({200, 100});
        item->setAnchor(anchor);
        list->addItem(item);
    }
    for (Node* item : list->content()->children()) {
        // The items are scaled after they were added, and the list lays them out again by the next
        // frame.
        item->setScale(2);
    }
    driver.step();

    // Half of the margin lies above the first item, so its top is at 100 + 400 - 10 = 490. Each
    // item is 200 high when scaled, so the next top is 220 lower, and three items make a content
    // height of 3 * 220 = 660.
    float top = kCorner.y + kView.height - 10;
    for (const Node* item : list->content()->children()) {
        EXPECT_EQ(item->worldBoundingBox(), (Rect{200, top - 200, 400, 200}));
        top -= 220;
    }
    EXPECT_EQ(list->content()->height(), 660);
}

/// Fifty rows, each 100 high.
class TableViewTest : public StageTest, public TableViewDataSource, public TableViewDelegate {
protected:
    // The table must be stored before the reload, because tableCellAtIndex takes cells from the
    // member and not from its argument. The row count already has its initial value when this body
    // runs.
    TableViewTest() {
        table = scene().add(make<TableView>(this, kView), kCorner);
        table->setDelegate(this);
        table->reloadData();
    }

    int numberOfCellsInTableView(TableView*) override { return rows; }
    Size cellSizeForTable(TableView*) override { return {600, 100}; }
    TableViewCell* tableCellAtIndex(TableView*, int index) override {
        // A cell that scrolled out of sight is used again if there is one. It still has its label
        // and the text of its former row, so the label is looked up by name and the text is set
        // every time.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            ++cellsMade;
            cell = make<TableViewCell>();
            cell->add(Label::create("", kTestFont, 30), {300, 50})->setName("title");
        }
        cell->childByName<Label>("title")->setText(std::to_string(index));
        return cell;
    }

    void tableCellHighlight(TableView*, TableViewCell* cell) override { hear("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { hear("unhighlight", cell); }
    void tableCellTouched(TableView*, TableViewCell* cell) override { hear("touched", cell); }
    void tableCellTouchedWithTouch(TableView*, TableViewCell* cell, const Touch& touch) override {
        hear("x " + std::to_string(static_cast<int>(touch.location.x)) + " on", cell);
    }
    void hear(const std::string& event, const TableViewCell* cell) {
        heard.push_back(event + " " + std::to_string(cell->index()));
    }

    TableView* table;
    int rows = 50;
    int cellsMade = 0;
    std::vector<std::string> heard;
};

TEST_F(TableViewTest, AFewCellsServeEveryRow) {
    EXPECT_THAT(driver.texts(), ElementsAre("0", "1", "2", "3"));
    // Far more than the table can scroll, so it stops at the last four rows. Reused cells may
    // stand in any order among the children, hence the unordered comparison.
    driver.wheel(kMiddle, -100);
    driver.run(2);
    EXPECT_THAT(driver.texts(), testing::UnorderedElementsAre("46", "47", "48", "49"));
    // Four rows fill the view, which leaves at most two cells to spare however far the table
    // scrolls.
    EXPECT_LE(cellsMade, 6);

    rows = 2;
    table->reloadData();
    EXPECT_THAT(driver.texts(), ElementsAre("0", "1"));
    // Two rows are shorter than the view and must still hang from its top: the first covers 400 to
    // 500, with its centre at 450.
    EXPECT_EQ(driver.findText("0")->worldBoundingBox().centre().y, 450);
}

TEST_F(TableViewTest, OnlyATapOnAVisibleTableTouchesACell) {
    // Row 1 covers heights 300 to 400. The highlight ends before the touch is reported, first
    // without and then with its position.
    driver.tap({400, 350});
    EXPECT_THAT(heard, ElementsAre("highlight 1", "unhighlight 1", "touched 1", "x 400 on 1"));

    heard.clear();
    // Fifty units are a drag, so the highlight is taken back and no touch is reported. The two
    // seconds that follow let the table spring back, so that row 1 is under the same point again.
    driver.drag({400, 350}, {400, 300});
    driver.run(2);
    EXPECT_THAT(heard, ElementsAre("highlight 1", "unhighlight 1"));

    heard.clear();
    driver.touchDown({400, 350});
    // Hiding the table in the middle of a press silences it: neither a touch nor the end of the
    // highlight is reported.
    table->setVisible(false);
    driver.touchUp({400, 350});
    EXPECT_THAT(heard, ElementsAre("highlight 1"));
}

}  // namespace
