/*
 * Fills a scrolling list with just the cells its window needs. Each scroll turns the container's
 * offset into a first and a last index, recycles cells in use outside that range and asks the data
 * source for the ones lacking. Both directions of that mapping read mCellsPositions, the running
 * sum of cell lengths, so after a change the order is fixed: positions first, then content size,
 * then cells, because top-down placement measures from the content's height. Recycling trims the
 * sorted list of cells in use from its two ends. A cell's table reference travels between that
 * list and the free queue.
 */
#include "toolkit/TamoTableView.h"

#include <algorithm>

#include "engine/input/Touch.h"

using engine::Point;
using engine::Size;

// The data source is attached after init, so a count asked for during init is 0. Positions come
// before the content size, which reads the last of them as the total length.
TamoTableView* TamoTableView::create(TamoTableViewDataSource* dataSource, const Size& viewSize,
                                     engine::Node* container) {
    TamoTableView* table = new TamoTableView();
    if (!engine::finishCreate(table, table->initWithViewSize(viewSize, container))) return nullptr;
    table->mDataSource = dataSource;
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool TamoTableView::initWithViewSize(const Size& viewSize, engine::Node* container) {
    if (!TamoScrollView::initWithViewSize(viewSize, container)) return false;
    mCellsUsed.clear();
    mCellsFreed.clear();
    mIndices.clear();
    mVordering = kFillBottomUp;
    setDirection(kDirectionVertical);
    // Takes the base view's delegate slot; outside code hears of scrolling through the table
    // delegate, to which scrollViewDidScroll() passes the notice on.
    setDelegate(this);
    return true;
}

TamoTableView::~TamoTableView() {
    for (TamoTableViewCell* cell : mCellsUsed)
        cell->release();
    for (TamoTableViewCell* cell : mCellsFreed)
        cell->release();
}

unsigned int TamoTableView::cellCount() {
    // Answering 0 without a data source is what lets callers return early before they use
    // mDataSource.
    return mDataSource ? mDataSource->numberOfCellsInTableView(this) : 0;
}

void TamoTableView::setVerticalFillOrder(int order) {
    if (mVordering == order) return;
    mVordering = order;
    // Cells in use still stand where the old order put them, so they are recycled and placed
    // afresh.
    if (!mCellsUsed.empty()) reloadData();
}

void TamoTableView::reloadData() {
    // Forgetting the direction makes _updateContentSize() set the starting offset again, so a
    // reload gives up the scroll position.
    mOldDirection = -1;
    for (TamoTableViewCell* cell : mCellsUsed) {
        // Told before reset(), while the cell still knows its index.
        if (mTableViewDelegate) mTableViewDelegate->tableCellWillRecycle(this, cell);
        mCellsFreed.push_back(cell);  // the in-use list's reference moves to the free queue
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    }
    mCellsUsed.clear();
    mIndices.clear();
    _updateCellPositions();
    _updateContentSize();
    // Called directly, so the window is filled whether or not setting the offset reported a
    // scroll.
    if (cellCount() > 0) scrollViewDidScroll(this);
}

TamoTableViewCell* TamoTableView::cellAtIndex(unsigned int index) {
    // The set rejects an index that is not shown without walking the cells.
    if (mIndices.find(index) == mIndices.end()) return nullptr;
    for (TamoTableViewCell* cell : mCellsUsed)
        if (cell->getIdx() == index) return cell;
    return nullptr;
}

TamoTableViewCell* TamoTableView::dequeueCell() {
    if (mCellsFreed.empty()) return nullptr;
    TamoTableViewCell* cell = mCellsFreed.front();
    mCellsFreed.pop_front();
    cell->autorelease();  // the queue's reference goes to the pool; the caller retains or places it
    return cell;
}

void TamoTableView::updateCellAtIndex(unsigned int index) {
    if (index == TamoTableViewCell::kInvalidIndex) return;
    unsigned int count = cellCount();
    // Zero is tested first because count - 1 would wrap to the largest unsigned value and let any
    // index pass.
    if (count == 0 || index > count - 1) return;
    // The old cell joins the free queue before the data source is asked, so dequeueCell() can
    // already hand it out again.
    if (TamoTableViewCell* old = cellAtIndex(index)) _moveCellOutOfSight(old);
    TamoTableViewCell* cell = mDataSource->tableCellAtIndex(this, index);
    if (!cell) return;
    // The index must be set before the cell is added, since adding sorts by it and records it.
    _setIndexForCell(index, cell);
    _addCellIfNecessary(cell);
}

void TamoTableView::insertCellAtIndex(unsigned int index) {
    if (index == TamoTableViewCell::kInvalidIndex) return;
    unsigned int count = cellCount();
    if (count == 0 || index > count - 1) return;
    // With cells 2, 3 and 4 in use, inserting at 3 renumbers the last two to 4 and 5, which leaves
    // 3 free for the new cell.
    if (TamoTableViewCell* existing = cellAtIndex(index)) {
        auto from = std::find(mCellsUsed.begin(), mCellsUsed.end(), existing);
        for (auto it = from; it != mCellsUsed.end(); ++it)
            _setIndexForCell((*it)->getIdx() + 1, *it);
        // The set must keep naming exactly the indices shown.
        mIndices.clear();
        for (TamoTableViewCell* cell : mCellsUsed)
            mIndices.insert(cell->getIdx());
    }
    if (TamoTableViewCell* cell = mDataSource->tableCellAtIndex(this, index)) {
        _setIndexForCell(index, cell);
        _addCellIfNecessary(cell);
    }
    // The placements above used lengths measured before the insertion, so everything is measured
    // and placed again.
    _updateCellPositions();
    _updateContentSize();
    _relayoutCellsInUse();
}

void TamoTableView::removeCellAtIndex(unsigned int index) {
    if (index == TamoTableViewCell::kInvalidIndex) return;
    unsigned int count = cellCount();
    if (count == 0 || index > count - 1) return;
    TamoTableViewCell* cell = cellAtIndex(index);
    if (!cell) return;
    // Found before the cell is erased; afterwards the same position holds its successor. With 2, 3
    // and 4 in use, removing 3 gives position 1, where 4 then stands and becomes 3.
    std::size_t position =
        static_cast<std::size_t>(std::find(mCellsUsed.begin(), mCellsUsed.end(), cell) - mCellsUsed.begin());
    _moveCellOutOfSight(cell);
    _updateCellPositions();
    // Just the cells are renumbered here; mIndices holds the old numbers until
    // _relayoutCellsInUse() rebuilds it.
    for (std::size_t i = position; i < mCellsUsed.size(); ++i)
        _setIndexForCell(mCellsUsed[i]->getIdx() - 1, mCellsUsed[i]);
    _updateContentSize();
    _relayoutCellsInUse();
}

void TamoTableView::_relayoutCellsInUse() {
    // A change of the content's length moves every cell of a top-down table, so each cell in
    // use is placed again once the new length is known.
    mIndices.clear();
    for (TamoTableViewCell* cell : mCellsUsed) {
        _setIndexForCell(cell->getIdx(), cell);
        mIndices.insert(cell->getIdx());
    }
}

void TamoTableView::scrollToIndex(unsigned int index) {
    if (getDirection() != kDirectionHorizontal || !mDataSource) return;
    float x = _offsetFromIndex(index).x;
    float width = mDataSource->cellSizeForTable(this, index).width;
    Point offset = getContentOffset();
    float viewWidth = getViewSize().width;
    // The offset is the container's, so the window covers -offset.x to viewWidth - offset.x. With
    // a 300 wide view at offset 0, a cell at 500 that is 100 wide ends at 600, so the offset
    // becomes 300 - 100 - 500 = -300 and the window shows 300 to 600. A cell already in full view
    // moves nothing.
    if (x < -offset.x) {
        setContentOffset(Point(-x, offset.y), false);
    } else if (x + width > viewWidth - offset.x) {
        setContentOffset(Point(viewWidth - width - x, offset.y), false);
    }
}

// --- geometry -------------------------------------------------------------------------------

Point TamoTableView::__offsetFromIndex(unsigned int index) {
    // An index beyond the measured positions starts at 0 instead of reading past the vector.
    float start = index < mCellsPositions.size() ? mCellsPositions[index] : 0.0f;
    return getDirection() == kDirectionHorizontal ? Point(start, 0.0f) : Point(0.0f, start);
}

Point TamoTableView::_offsetFromIndex(unsigned int index) {
    Point offset = __offsetFromIndex(index);
    // Starts are summed from the top but y grows upwards, and a cell is placed by its bottom edge.
    // With heights 40, 60 and 50, cell 1 starts at 40 and lands at 150 - 40 - 60 = 50.
    if (mVordering == kFillTopDown && mDataSource) {
        Size cellSize = mDataSource->cellSizeForTable(this, index);
        offset.y = getContainer()->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

// Binary search over the cell spans. With positions 0, 40, 100 and 150, 70 gives 1, -5 gives 0 and
// 200 gives -1: before the first cell counts as the first, past the last as none. Spans include
// both ends, so a shared edge goes to whichever cell the search meets first.
int TamoTableView::__indexFromOffset(Point offset) {
    int low = 0;
    int high = static_cast<int>(cellCount()) - 1;
    float search = getDirection() == kDirectionHorizontal ? offset.x : offset.y;
    while (high >= low) {
        int mid = low + (high - low) / 2;
        float start = mCellsPositions[static_cast<std::size_t>(mid)];
        float end = mCellsPositions[static_cast<std::size_t>(mid) + 1];
        if (search >= start && search <= end) return mid;
        if (search < start) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return low <= 0 ? 0 : -1;
}

int TamoTableView::_indexFromOffset(Point offset) {
    int maxIndex = static_cast<int>(cellCount()) - 1;
    // Turns a y measured from the bottom into a distance from the top, as the positions are
    // summed.
    if (mVordering == kFillTopDown) offset.y = getContainer()->getContentSize().height - offset.y;
    int index = __indexFromOffset(offset);
    if (index != -1) {
        index = std::max(0, index);
        // For an empty table the search answers 0 while maxIndex is -1, so this turns it into -1.
        if (index > maxIndex) index = -1;
    }
    return index;
}

void TamoTableView::_setIndexForCell(unsigned int index, TamoTableViewCell* cell) {
    // The offsets name the cell's bottom-left corner, so the anchor has to be there too.
    cell->setAnchorPoint(Point(0.0f, 0.0f));
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void TamoTableView::_addCellIfNecessary(TamoTableViewCell* cell) {
    if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
    if (std::find(mCellsUsed.begin(), mCellsUsed.end(), cell) == mCellsUsed.end()) {
        // This is the list's own reference, apart from the parent's; the free queue inherits it
        // later.
        cell->retain();
        // Insertion keeps the list sorted, which the trimming in scrollViewDidScroll() depends on.
        auto at =
            std::upper_bound(mCellsUsed.begin(), mCellsUsed.end(), cell,
                             [](const TamoTableViewCell* a, const TamoTableViewCell* b) { return *a < *b; });
        mCellsUsed.insert(at, cell);
    }
    mIndices.insert(cell->getIdx());
}

void TamoTableView::_moveCellOutOfSight(TamoTableViewCell* cell) {
    if (mTableViewDelegate) mTableViewDelegate->tableCellWillRecycle(this, cell);
    auto found = std::find(mCellsUsed.begin(), mCellsUsed.end(), cell);
    if (found == mCellsUsed.end()) return;
    mCellsFreed.push_back(cell);  // the in-use list's reference moves to the free queue
    mCellsUsed.erase(found);
    // Must precede reset(), which wipes the index to be erased.
    mIndices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    // Otherwise the end of the touch would report a tap on a cell that no longer shows anything.
    if (mTouchedCell == cell) mTouchedCell = nullptr;
}

void TamoTableView::_updateCellPositions() {
    unsigned int count = cellCount();
    // One entry more than there are cells: heights 40, 60 and 50 give 0, 40, 100, 150. The last is
    // the total length and lets a search read the end of the last cell.
    mCellsPositions.assign(count + 1, 0.0f);
    float running = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        mCellsPositions[i] = running;
        Size size = mDataSource->cellSizeForTable(this, i);
        running += getDirection() == kDirectionHorizontal ? size.width : size.height;
    }
    mCellsPositions[count] = running;
}

void TamoTableView::_updateContentSize() {
    Size size;
    unsigned int count = cellCount();
    if (count > 0) {
        float length = mCellsPositions[count];
        size = getDirection() == kDirectionHorizontal ? Size(length, getViewSize().height)
                                                      : Size(getViewSize().width, length);
    }
    setContentSize(size);
    // The offset is set just on the first layout, a new direction or a reload; inserting and
    // removing cells leave it to the scroll view.
    if (mOldDirection != getDirection()) {
        if (getDirection() == kDirectionHorizontal) {
            setContentOffset(Point(0.0f, 0.0f), false);
        } else {
            setContentOffset(Point(0.0f, minContainerOffset().y), false);
        }
        mOldDirection = getDirection();
    }
}

// --- the visible window ---------------------------------------------------------------------

void TamoTableView::scrollViewDidScroll(TamoScrollView* view) {
    unsigned int count = cellCount();
    if (count == 0) return;
    // The delegate hears of the scroll before the window is refilled, so it still sees the
    // previous cells in use.
    if (mTableViewDelegate) mTableViewDelegate->scrollViewDidScroll(this);

    int maxIndex = static_cast<int>(count) - 1;
    engine::Node* container = getContainer();
    Point offset = getContentOffset() * -1.0f;
    // The view's size in container units: at scale 0.5 a view 300 high spans 600.
    float viewHeight = getViewSize().height / container->getScaleY();
    float viewWidth = getViewSize().width / container->getScaleX();

    // Top-down, the first index is at the window's top edge, so start is looked up there and end
    // at the bottom. With ten cells of 100, a 300 high view and offset -700, start is looked up at
    // 1000, flipped to 0, giving 0; end at 700, flipped to 300, giving 2.
    if (mVordering == kFillTopDown) offset.y += viewHeight;
    int start = _indexFromOffset(offset);
    // No cell there means the point lies past the last one, so the last index serves.
    if (start == -1) start = maxIndex;

    if (mVordering == kFillTopDown) {
        offset.y -= viewHeight;
    } else {
        offset.y += viewHeight;
    }
    offset.x += viewWidth;
    int end = _indexFromOffset(offset);
    if (end == -1) end = maxIndex;

    while (!mCellsUsed.empty() && static_cast<int>(mCellsUsed.front()->getIdx()) < start)
        _moveCellOutOfSight(mCellsUsed.front());
    while (!mCellsUsed.empty()) {
        unsigned int last = mCellsUsed.back()->getIdx();
        if (static_cast<int>(last) <= end || static_cast<int>(last) > maxIndex) break;
        _moveCellOutOfSight(mCellsUsed.back());
    }
    for (int i = start; i <= end; ++i) {
        // Cells already shown stay as they are; the data source is asked just for indices that
        // came into view.
        if (mIndices.find(static_cast<unsigned int>(i)) != mIndices.end()) continue;
        updateCellAtIndex(static_cast<unsigned int>(i));
    }
}

// --- touches --------------------------------------------------------------------------------

bool TamoTableView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisible()) return false;
    bool claimed = TamoScrollView::onTouchBegan(touch, event);
    // Only a touch the view took can pick a cell: a refused finger must not steal the highlight.
    if (claimed && trackedTouchCount() == 1) {
        int index = _indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
        mTouchedCell = index == -1 ? nullptr : cellAtIndex(static_cast<unsigned int>(index));
        if (mTouchedCell && mTableViewDelegate) mTableViewDelegate->tableCellHighlight(this, mTouchedCell);
    } else if (trackedTouchCount() > 1 && mTouchedCell) {
        // A second finger means no tap, so the pick is withdrawn.
        if (mTableViewDelegate) mTableViewDelegate->tableCellUnhighlight(this, mTouchedCell);
        mTouchedCell = nullptr;
    }
    return claimed;
}

void TamoTableView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    TamoScrollView::onTouchMoved(touch, event);
    // Once the touch counts as a drag the cell is dropped, so lifting the finger reports no tap.
    if (mTouchedCell && isTouchMoved()) {
        if (mTableViewDelegate) mTableViewDelegate->tableCellUnhighlight(this, mTouchedCell);
        mTouchedCell = nullptr;
    }
}

void TamoTableView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!isVisible()) return;
    if (mTouchedCell) {
        TamoTableViewCell* cell = mTouchedCell;
        // Cleared before the delegate is called, so a callback that changes the table finds no
        // pick left over.
        mTouchedCell = nullptr;
        if (mTableViewDelegate) {
            mTableViewDelegate->tableCellUnhighlight(this, cell);
            engine::Node* parent = getParent();
            // The bounding box is in the parent's space, so the touch is converted there; a table
            // without a parent reports no tap.
            if (parent && getBoundingBox().containsPoint(parent->convertTouchToNodeSpace(touch)))
                mTableViewDelegate->tableCellTouched(this, cell);
        }
    }
    TamoScrollView::onTouchEnded(touch, event);
}

void TamoTableView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    TamoScrollView::onTouchCancelled(touch, event);
    if (mTouchedCell) {
        if (mTableViewDelegate) mTableViewDelegate->tableCellUnhighlight(this, mTouchedCell);
        mTouchedCell = nullptr;
    }
}
