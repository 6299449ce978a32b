#pragma once
// A one-dimensional list of cells on a TamoScrollView.
//
// A data source says how many cells there are, how large each one is and which cell node shows an
// index. The table keeps as children of its container only the cells inside the visible window,
// recycles the others through a queue of free cells (dequeueCell() hands them out in the order they
// left) and reports touches on cells to an optional table delegate. Cells stack along the scroll
// direction (vertical by default); in a vertical table the fill order says whether cell 0 sits at
// the top (kFillTopDown) or at the bottom (kFillBottomUp, the default) of the content.
//
// The table retains the cells in use and the free cells; the data source and the delegate are not
// owned. The table is its own scroll delegate.

#include <deque>
#include <set>
#include <vector>

#include "toolkit/TamoScrollView.h"
#include "toolkit/TamoTableViewCell.h"
#include "toolkit/TamoTableViewDataSource.h"
#include "toolkit/TamoTableViewDelegate.h"

class TamoTableView : public TamoScrollView, public TamoScrollViewDelegate {
  public:
    enum FillOrder { kFillTopDown = 0, kFillBottomUp = 1 };

    static TamoTableView* create(TamoTableViewDataSource* dataSource, const engine::Size& viewSize,
                                 engine::Node* container = nullptr);

    // The zooming overload stays reachable on a table too.
    using TamoScrollView::initWithViewSize;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr) override;
    ~TamoTableView() override;

    void setDataSource(TamoTableViewDataSource* dataSource) { mDataSource = dataSource; }  // not owned
    TamoTableViewDataSource* getDataSource() const { return mDataSource; }
    void setTableDelegate(TamoTableViewDelegate* delegate) { mTableViewDelegate = delegate; }  // not owned
    TamoTableViewDelegate* getTableDelegate() const { return mTableViewDelegate; }

    int getVerticalFillOrder() const { return mVordering; }
    void setVerticalFillOrder(int order);

    // Recycles every cell in use, measures the cells again and fills the visible window.
    void reloadData();
    // The cell in use for the index, or null.
    TamoTableViewCell* cellAtIndex(unsigned int index);
    // The free cell that was recycled first (autoreleased), or null.
    TamoTableViewCell* dequeueCell();
    // Asks the data source again for the cell at the index.
    void updateCellAtIndex(unsigned int index);
    // Call after the data source gained a cell at the index: following cells move up one index.
    void insertCellAtIndex(unsigned int index);
    // Drops the cell in use at the index: following cells move down one index.
    void removeCellAtIndex(unsigned int index);
    // Horizontal tables: scrolls (without animation) just enough to show the whole cell.
    void scrollToIndex(unsigned int index);

    // The cells in use, sorted by index; the indices they show.
    const std::vector<TamoTableViewCell*>& getCellsInUse() const { return mCellsUsed; }
    const std::set<unsigned int>& getIndicesInUse() const { return mIndices; }
    std::size_t freeCellCount() const { return mCellsFreed.size(); }

    // The start of a cell along the scroll axis, in the container's space.
    engine::Point offsetFromIndex(unsigned int index) { return _offsetFromIndex(index); }
    // The cell index at a point of the container's space, or −1.
    int indexFromOffset(engine::Point offset) { return _indexFromOffset(offset); }

    void scrollViewDidScroll(TamoScrollView* view) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  protected:
    TamoTableView() = default;

    engine::Point __offsetFromIndex(unsigned int index);
    engine::Point _offsetFromIndex(unsigned int index);
    int __indexFromOffset(engine::Point offset);
    int _indexFromOffset(engine::Point offset);
    void _setIndexForCell(unsigned int index, TamoTableViewCell* cell);
    void _addCellIfNecessary(TamoTableViewCell* cell);
    void _moveCellOutOfSight(TamoTableViewCell* cell);
    void _updateCellPositions();
    void _updateContentSize();
    unsigned int cellCount();
    // Puts every cell in use at the offset of its index and rebuilds the index set.
    void _relayoutCellsInUse();

    TamoTableViewCell* mTouchedCell = nullptr;  // not owned
    int mVordering = kFillBottomUp;
    std::set<unsigned int> mIndices;
    std::vector<float> mCellsPositions;
    std::vector<TamoTableViewCell*> mCellsUsed;           // retained, sorted by index
    std::deque<TamoTableViewCell*> mCellsFreed;           // retained
    TamoTableViewDataSource* mDataSource = nullptr;       // not owned
    TamoTableViewDelegate* mTableViewDelegate = nullptr;  // not owned
    int mOldDirection = -1;
};
