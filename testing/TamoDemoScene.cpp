/*
 * Builds a scene with a scrolling list of titles and acts as both data source and delegate of its
 * table. The table asks for cells by index, and its touch callbacks change mSelected or the
 * highlight. Row colours are worked out again from the index and mSelected at each paint, so a
 * reused cell carries no old state over. The titles are copied once, in initWithTitles.
 */
#include "testing/TamoDemoScene.h"

#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "toolkit/TamoClipLayer.h"

namespace {

// Tags by which the bar and title are found again in a reused cell.
const int kBarTag = 1;
const int kTitleTag = 2;
const engine::Color3B kRowColors[2] = {engine::Color3B(86, 156, 214), engine::Color3B(120, 190, 120)};
const engine::Color3B kHighlight(250, 250, 250);
const engine::Color3B kPicked(255, 200, 40);

}  // namespace

TamoDemoScene* TamoDemoScene::create(const std::vector<std::string>& titles) {
    auto* scene = new TamoDemoScene();
    return engine::finishCreate(scene, scene->initWithTitles(titles));
}

bool TamoDemoScene::initWithTitles(const std::vector<std::string>& titles) {
    if (!engine::Scene::init()) return false;
    mTitles = titles;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(40, 40, 70, 255)));

    // A frame a little larger than the list, painted, that clips whatever lies inside it.
    mFrame = TamoClipLayer::create(engine::Color4B(20, 20, 30, 255), kListWidth + 24.0f, kListHeight + 24.0f);
    if (!mFrame) return false;
    mFrame->setUseBackgroundColor(true);
    mFrame->setPosition((win.width - mFrame->getContentSize().width) / 2.0f,
                        (win.height - mFrame->getContentSize().height) / 2.0f);
    addChild(mFrame);

    mTable = TamoTableView::create(this, engine::Size(kListWidth, kListHeight));
    if (!mTable) return false;
    mTable->setTableDelegate(this);
    mTable->setVerticalFillOrder(TamoTableView::kFillTopDown);
    mTable->setHeadBounceHeight(80.0f);
    mTable->setTailBounceHeight(80.0f);
    // Half of the 24 by which the frame exceeds the list, so a 560 x 432 list sits centred in a
    // 584 x 456 frame.
    mTable->setPosition(12.0f, 12.0f);
    mFrame->addChild(mTable);
    // Comes last, once the titles, delegate, fill order and bounce heights are in place.
    mTable->reloadData();
    return true;
}

const std::string& TamoDemoScene::getSelectedTitle() const {
    // Static, so the reference returned when nothing is picked stays valid after the call.
    static const std::string none;
    return mSelected >= 0 && mSelected < static_cast<int>(mTitles.size())
               ? mTitles[static_cast<std::size_t>(mSelected)]
               : none;
}

engine::Size TamoDemoScene::cellSizeForTable(TamoTableView*, unsigned int) {
    return engine::Size(kListWidth, kRowHeight);
}

unsigned int TamoDemoScene::numberOfCellsInTableView(TamoTableView*) {
    return static_cast<unsigned int>(mTitles.size());
}

TamoTableViewCell* TamoDemoScene::tableCellAtIndex(TamoTableView* table, unsigned int index) {
    TamoTableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TamoTableViewCell::create();
        cell->setContentSize(engine::Size(kListWidth, kRowHeight));
        // The bar is 72 - 6 = 66 high and starts at 3, which leaves 3 free above and below it, a
        // gap of 6 between neighbouring rows.
        engine::LayerColor* bar =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), kListWidth, kRowHeight - 6.0f);
        bar->setPosition(0.0f, 3.0f);
        bar->setTag(kBarTag);
        cell->addChild(bar);
        if (engine::LabelTTF* title = engine::LabelTTF::create("", "", 30.0f)) {
            title->setAnchorPoint(engine::Point(0.0f, 0.5f));
            title->setPosition(24.0f, kRowHeight / 2.0f);
            title->setColor(engine::Color3B(20, 20, 40));
            title->setTag(kTitleTag);
            cell->addChild(title);
        }
    }
    // Must precede paintCell, which takes the row number from the cell. Index, title and colour
    // are set for new and reused cells alike.
    cell->setIdx(index);
    // The cast gives null when the label could not be created; the row then shows its bar alone.
    if (auto* title = dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(kTitleTag)))
        title->setString(index < mTitles.size() ? mTitles[index] : std::string());
    paintCell(cell, false);
    return cell;
}

// Highlight wins over the pick, and the pick over the stripes. Row 3, neither highlighted nor
// picked, gets kRowColors[1].
void TamoDemoScene::paintCell(TamoTableViewCell* cell, bool highlighted) {
    engine::Node* bar = cell->getChildByTag(kBarTag);
    if (!bar) return;
    unsigned int index = cell->getIdx();
    if (highlighted) {
        bar->setColor(kHighlight);
    } else if (static_cast<int>(index) == mSelected) {
        bar->setColor(kPicked);
    } else {
        bar->setColor(kRowColors[index % 2]);
    }
}

void TamoDemoScene::tableCellTouched(TamoTableView* table, TamoTableViewCell* cell) {
    int previous = mSelected;
    // Changed before the repaints, so the old row no longer matches mSelected and falls back to
    // its stripe colour.
    mSelected = static_cast<int>(cell->getIdx());
    if (previous >= 0) {
        // The table may have no cell for the old row; it then gets its colour when
        // tableCellAtIndex next prepares it.
        if (TamoTableViewCell* old = table->cellAtIndex(static_cast<unsigned int>(previous)))
            paintCell(old, false);
    }
    paintCell(cell, false);
}

void TamoDemoScene::tableCellHighlight(TamoTableView*, TamoTableViewCell* cell) {
    paintCell(cell, true);
}

// Painting from mSelected brings a picked row back to gold, not to its stripe.
void TamoDemoScene::tableCellUnhighlight(TamoTableView*, TamoTableViewCell* cell) {
    paintCell(cell, false);
}
