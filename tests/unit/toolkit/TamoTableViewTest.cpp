/*
 * Drives a table view through a stand-alone data source and delegate and checks which cells exist,
 * where they lie and what the delegate hears. Rows plays both roles: it supplies cells on request
 * and logs the notices as text. The fixture hands out a table that is already loaded, with the log
 * empty; the tests then scroll, touch, reload, insert or remove. Node pointers are compared as
 * well as indices, because reuse shows only in a cell's identity.
 */
#include "toolkit/TamoTableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitTestSupport.h"

namespace {

using engine::Point;
using engine::Size;

// Rows of 100 units in a 320 × 250 view; records every cell it makes and every notice.
class Rows : public TamoTableViewDataSource, public TamoTableViewDelegate {
  public:
    unsigned int count = 10;
    float height = 100.0f;
    float width = 320.0f;
    // Counts fresh cells only, so a figure that stays at 3 after scrolling proves reuse.
    int created = 0;
    std::vector<std::string> notices;

    Size cellSizeForTable(TamoTableView*, unsigned int) override { return Size(width, height); }
    TamoTableViewCell* tableCellAtIndex(TamoTableView* table, unsigned int index) override {
        // A new cell is made only when none is free. The index goes unused, because the table
        // numbers the cell itself.
        TamoTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TamoTableViewCell::create();
            ++created;
        }
        cell->setContentSize(Size(width, height));
        return cell;
    }
    unsigned int numberOfCellsInTableView(TamoTableView*) override { return count; }

    void tableCellTouched(TamoTableView*, TamoTableViewCell* cell) override { note("touched", cell); }
    void tableCellHighlight(TamoTableView*, TamoTableViewCell* cell) override { note("highlight", cell); }
    void tableCellUnhighlight(TamoTableView*, TamoTableViewCell* cell) override { note("unhighlight", cell); }
    void tableCellWillRecycle(TamoTableView*, TamoTableViewCell* cell) override { note("recycle", cell); }

  private:
    // The index is written into the text at once, since the cell may later be renumbered or lose
    // it.
    void note(const char* what, TamoTableViewCell* cell) {
        notices.push_back(std::string(what) + " " + std::to_string(cell->getIdx()));
    }
};

std::vector<unsigned int> indicesOf(TamoTableView* table) {
    std::vector<unsigned int> result;
    for (TamoTableViewCell* cell : table->getCellsInUse())
        result.push_back(cell->getIdx());
    return result;
}

class TamoTableViewTest : public toolkit_test::SceneFixture {
  protected:
    // Delegate and fill order are set before the first load, so that load already uses them.
    // Clearing the log last drops notices from the setup; rows.created is not reset.
    TamoTableView* makeTable(int fillOrder = TamoTableView::kFillBottomUp) {
        TamoTableView* table = TamoTableView::create(&rows, Size(320.0f, 250.0f));
        table->setTableDelegate(&rows);
        table->setVerticalFillOrder(fillOrder);
        mScene->addChild(table);
        table->reloadData();
        rows.notices.clear();
        return table;
    }
    // The table works through a pointer to this object. As a fixture member it is still alive when
    // TearDown ends the director.
    Rows rows;
};

// Ten rows of 100 make 1000 units, and 250 - 1000 gives the offset -750. The view then covers
// content y 750 to 1000, which cuts cell 7 (700 to 800) and holds 8 and 9 whole.
TEST_F(TamoTableViewTest, BottomUpShowsTheHighestIndicesFirst) {
    TamoTableView* table = makeTable();
    EXPECT_EQ(table->getVerticalFillOrder(), TamoTableView::kFillBottomUp);
    EXPECT_EQ(table->getContentSize(), Size(320.0f, 1000.0f));
    EXPECT_EQ(table->getContentOffset(), Point(0.0f, -750.0f));  // the content's top at the view's top
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{7, 8, 9}));
    EXPECT_EQ(table->cellAtIndex(9)->getPosition(), Point(0.0f, 900.0f));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(TamoTableViewTest, TopDownShowsCellZeroAtTheTop) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{0, 1, 2}));
    // Cell 0 lies at the top of the content, which lies at the top of the view.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0.0f, 900.0f));
    // The cell's upper left corner: 900 + 100 in the content, less the 750 of the offset, is 250.
    Point world = table->cellAtIndex(0)->convertToWorldSpace(Point(0.0f, 100.0f));
    EXPECT_EQ(world, Point(0.0f, 250.0f));
}

TEST_F(TamoTableViewTest, CellsAreRecycledInTheOrderTheyLeft) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);
    ASSERT_EQ(rows.created, 3);
    TamoTableViewCell* first = table->cellAtIndex(0);
    TamoTableViewCell* second = table->cellAtIndex(1);
    // Scroll a little over two rows down: cells 0 and 1 leave, in that order; 3 and 4 come in on
    // their nodes.
    table->setContentOffset(Point(0.0f, -750.0f + 210.0f));
    // Offset -540 puts the view over content y 540 to 790. Counted from the top that is 210 to
    // 460, so cell 2 (200 to 300) is still partly seen and cell 4 (400 to 500) has come in.
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{2, 3, 4}));
    EXPECT_EQ(rows.created, 3) << "no new node while recycled ones are free";
    // The node that left first is reused first, for the lower of the two new indices.
    EXPECT_EQ(table->cellAtIndex(3), first);
    EXPECT_EQ(table->cellAtIndex(4), second);
    EXPECT_EQ(rows.notices, (std::vector<std::string>{"recycle 0", "recycle 1"}));
    EXPECT_EQ(table->getIndicesInUse(), (std::set<unsigned int>{2, 3, 4}));
    EXPECT_EQ(first->getParent(), table->getContainer());
}

TEST_F(TamoTableViewTest, DequeueHandsOutFreeCellsFirstInFirstOut) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);
    TamoTableViewCell* c0 = table->cellAtIndex(0);
    TamoTableViewCell* c1 = table->cellAtIndex(1);
    TamoTableViewCell* c2 = table->cellAtIndex(2);
    // Held by the test so that the pointers stay valid for the comparisons; the releases at the
    // end pair with these.
    c0->retain();
    c1->retain();
    c2->retain();
    table->reloadData();  // every cell leaves, 0 first; the window then takes them back in order
    EXPECT_EQ(table->cellAtIndex(0), c0);
    EXPECT_EQ(table->cellAtIndex(1), c1);
    EXPECT_EQ(table->cellAtIndex(2), c2);
    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->freeCellCount(), 3u);
    EXPECT_EQ(table->dequeueCell(), c0);
    EXPECT_EQ(table->dequeueCell(), c1);
    EXPECT_EQ(table->dequeueCell(), c2);
    EXPECT_EQ(table->dequeueCell(), nullptr);
    // Cleared by now, although the recycle notice still carries the old index.
    EXPECT_EQ(c0->getIdx(), TamoTableViewCell::kInvalidIndex);
    c0->release();
    c1->release();
    c2->release();
}

TEST_F(TamoTableViewTest, TapHighlightsThenReportsTheTouch) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);
    // Cell 0 covers y 150..250 of the view.
    engine::Touch* touch = makeTouch(1, Point(100.0f, 200.0f));
    ASSERT_TRUE(table->onTouchBegan(touch, nullptr));
    EXPECT_EQ(rows.notices, (std::vector<std::string>{"highlight 0"}));
    table->onTouchEnded(touch, nullptr);
    EXPECT_EQ(rows.notices, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
}

TEST_F(TamoTableViewTest, DragPastTheThresholdOnlyUnhighlights) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);
    engine::Touch* touch = makeTouch(1, Point(100.0f, 120.0f));  // cell 1
    ASSERT_TRUE(table->onTouchBegan(touch, nullptr));
    // A move of 20 units that stays inside cell 1 (y 50 to 150), so the distance, not leaving the
    // cell, stops the touch report.
    moveTouch(touch, Point(100.0f, 140.0f));
    table->onTouchMoved(touch, nullptr);
    table->onTouchEnded(touch, nullptr);
    EXPECT_EQ(rows.notices, (std::vector<std::string>{"highlight 1", "unhighlight 1"}));
}

TEST_F(TamoTableViewTest, TouchEndingOutsideTheTableOnlyUnhighlights) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);
    engine::Touch* touch = makeTouch(1, Point(100.0f, 240.0f));
    ASSERT_TRUE(table->onTouchBegan(touch, nullptr));
    // Lifted outside (the move itself stayed under the start threshold).
    moveTouch(touch, Point(100.0f, 245.0f));
    // Lands at design y 300, above the view's top at 250. onTouchMoved is not called, so the end
    // position alone decides.
    touch->moveTo(engine::Point(100.0f, toolkit_test::kViewHeight - 300.0f));
    table->onTouchEnded(touch, nullptr);
    EXPECT_EQ(rows.notices, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
}

TEST_F(TamoTableViewTest, RemoveRenumbersAndShrinks) {
    TamoTableView* table = makeTable();  // shows 7, 8, 9
    TamoTableViewCell* eight = table->cellAtIndex(8);
    TamoTableViewCell* nine = table->cellAtIndex(9);

    table->removeCellAtIndex(2);  // not in use: nothing changes
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{7, 8, 9}));
    EXPECT_EQ(table->getContentSize().height, 1000.0f);
    EXPECT_TRUE(rows.notices.empty());

    rows.count = 9;  // the data source loses the cell first
    // Cells 8 and 9 drop one index and keep their nodes: 8 becomes 7 at y 700, and nine rows make
    // 900 units.
    table->removeCellAtIndex(7);
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{7, 8}));
    EXPECT_EQ(table->cellAtIndex(7), eight);
    EXPECT_EQ(table->cellAtIndex(8), nine);
    EXPECT_EQ(eight->getPosition(), Point(0.0f, 700.0f));
    EXPECT_EQ(table->getContentSize().height, 900.0f);
    EXPECT_EQ(table->getIndicesInUse(), (std::set<unsigned int>{7, 8}));
}

TEST_F(TamoTableViewTest, InsertRenumbersAndGrows) {
    TamoTableView* table = makeTable(TamoTableView::kFillTopDown);  // shows 0, 1, 2
    TamoTableViewCell* zero = table->cellAtIndex(0);
    TamoTableViewCell* one = table->cellAtIndex(1);
    rows.count = 11;
    table->insertCellAtIndex(1);
    EXPECT_EQ(table->getContentSize().height, 1100.0f);
    EXPECT_EQ(table->cellAtIndex(0), zero);
    EXPECT_EQ(table->cellAtIndex(2), one);
    EXPECT_EQ(table->getIndicesInUse(), (std::set<unsigned int>{0, 1, 2, 3}));
    // Top-down: every cell is placed against the new length.
    EXPECT_EQ(zero->getPosition(), Point(0.0f, 1000.0f));
    // With 11 rows, cell i lies at 1100 - 100 * (i + 1): 1000, 900 and 800 for the first three.
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Point(0.0f, 900.0f));
    EXPECT_EQ(one->getPosition(), Point(0.0f, 800.0f));
}

TEST_F(TamoTableViewTest, ScrollToIndexInAHorizontalTable) {
    rows.width = 100.0f;
    TamoTableView* table = TamoTableView::create(&rows, Size(250.0f, 100.0f));
    table->setDirection(TamoScrollView::kDirectionHorizontal);
    mScene->addChild(table);
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), Size(1000.0f, 100.0f));
    EXPECT_EQ(table->getContentOffset(), Point(0.0f, 0.0f));
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{0, 1, 2}));

    table->scrollToIndex(1);  // fully inside: no move
    EXPECT_EQ(table->getContentOffset().x, 0.0f);
    // The cell spans 200 to 300, so the offset becomes 250 - 300 = -50.
    table->scrollToIndex(2);  // cut at the right edge: its right edge meets the view's
    EXPECT_EQ(table->getContentOffset().x, -50.0f);
    // Cell 6 ends at 700, and 250 - 700 gives -450; the view then covers x 450 to 700.
    table->scrollToIndex(6);
    EXPECT_EQ(table->getContentOffset().x, -450.0f);
    // The window's right edge falls exactly on cell 7's start, which the halving search counts in.
    EXPECT_EQ(indicesOf(table), (std::vector<unsigned int>{4, 5, 6, 7}));
    table->scrollToIndex(0);  // to the left of the view
    EXPECT_EQ(table->getContentOffset().x, 0.0f);
}

TEST_F(TamoTableViewTest, IndexFromOffsetAtTheEdges) {
    TamoTableView* table = makeTable();
    struct Case {
        float y;
        int index;
    };
    // A boundary belongs to whichever of its two cells the halving search meets first.
    const Case cases[] = {{0.0f, 0},   {50.0f, 0},  {100.0f, 1}, {150.0f, 1},
                          {400.0f, 4}, {999.0f, 9}, {-20.0f, 0}, {1200.0f, -1}};
    // Filled bottom-up, cell i starts at 100 * i. The two ends differ: -20, before the first cell,
    // gives 0, while 1200, past the 1000 units of content, gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(table->indexFromOffset(Point(0.0f, c.y)), c.index) << c.y;
}

}  // namespace
