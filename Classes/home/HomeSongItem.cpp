/*
 * Fills one song cell from a catalog item and passes a touch on its picture, with that item, to
 * the home layer. The layout supplies the nodes through getLayoutMembers and the touch handler
 * through onResolveMenuItemSelector. onEnter hides the badge, the price and the stars, so
 * setSongItem has to run after it, or what it showed is hidden again. Bound nodes are checked for
 * null before use, so a layout may leave some out.
 */
#include "home/HomeSongItem.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bridge/NuGamePatcher.h"
#include "common/SongIcon.h"
#include "common/UserInfoManager.h"
#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/ParentSettings.h"
#include "home/HomeMainLayer.h"

// Starts from 0, so a song without a rating gives 0; stored ratings of 1, 3 and 2 over the levels
// give 3.
int HomeSongItem::getBestStarRate(const std::string& songId) {
    int best = 0;
    for (int level = 1; level <= 3; ++level)
        best = std::max(best, UserInfoManager::Inst()->getStarRate(songId.c_str(), level));
    return best;
}

// A null item is stored too, but the cell then keeps the look it had.
void HomeSongItem::setSongItem(Song::ItemInfo* item) {
    mItem = item;
    if (!item) return;

    if (mMenuCoverImg) {
        const std::string path =
            NuGamePatcher::sharedInstance()->getPatchFilePath(item->iconFile.url.c_str());
        // With no local file, or one that does not load as a texture, the cover keeps its present
        // picture and scale.
        if (!path.empty()) {
            if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path)) {
                mMenuCoverImg->setTexture(texture);
                mMenuCoverImg->setScale(song_icon::scaleFor(texture, kIconScale));
            }
        }
    }

    // Free (or free play): the free badge; otherwise the price a play costs, where the badge is.
    const int price = ParentSettings::priceOf(item->point);
    // The price from ParentSettings decides here, not item->point itself; the badge and the price
    // node take opposite values, so they never show together.
    const bool free = GameDataManager::isFreeItem(price);
    if (mSprFree) mSprFree->setVisible(free);
    if (mNodePrice) mNodePrice->setVisible(!free);
    if (mLbPrice) mLbPrice->setString(free ? "" : std::to_string(price));

    if (mSprItemMark) {
        // Hidden first, so a cell filled again with an unmarked song, or one whose frame is not in
        // the cache, does not keep the previous mark.
        mSprItemMark->setVisible(false);
        const char* frameName = nullptr;
        switch (GameDataManager::getItemMark(item->itemMark.c_str())) {
            case Song::ItemMark::Best:
                frameName = "home_item_mark_best.png";
                break;
            case Song::ItemMark::Event:
                frameName = "home_item_mark_event.png";
                break;
            case Song::ItemMark::New:
                frameName = "home_item_mark_new.png";
                break;
            default:
                break;
        }
        if (frameName) {
            if (engine::SpriteFrame* frame =
                    engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) {
                mSprItemMark->setDisplayFrame(frame);
                mSprItemMark->setVisible(true);
            }
        }
    }

    if (mSprStarPoint) {
        static const char* const kStars[] = {"home_songitem_star0.png", "home_songitem_star1.png",
                                             "home_songitem_star2.png", "home_songitem_star3.png"};
        mSprStarPoint->setVisible(true);
        const int best = getBestStarRate(item->id);
        // The range check keeps the index inside the four pictures; a rating outside it leaves the
        // sprite's picture as it was.
        if (best >= 0 && best <= 3) view_support::showPicture(mSprStarPoint, kStars[best]);
    }
}

void HomeSongItem::onCoverImgTouched(engine::Ref*) {
    if (mMainLayer) mMainLayer->showDialogToPlay(mItem);
}

void HomeSongItem::initControl() {
    if (mSprFree) mSprFree->setVisible(false);
    if (mNodePrice) mNodePrice->setVisible(false);
    if (mSprStarPoint) mSprStarPoint->setVisible(false);
}

void HomeSongItem::onEnter() {
    GameObject::onEnter();
    initControl();
}

void HomeSongItem::onExit() {
    GameObject::onExit();
    // The cell is emptied on leaving, so entering it again does not bring its picture and badges
    // back.
    removeAllChildrenWithCleanup(true);
}

const engine::LayoutMemberTable* HomeSongItem::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeSongItem> members{
        {"mMenuCoverImg", &HomeSongItem::mMenuCoverImg}, {"mSprFree", &HomeSongItem::mSprFree},
        {"mSprStarPoint", &HomeSongItem::mSprStarPoint}, {"mSprItemMark", &HomeSongItem::mSprItemMark},
        {"mNodePrice", &HomeSongItem::mNodePrice},       {"mLbPrice", &HomeSongItem::mLbPrice},
    };
    return &members;
}

engine::MenuHandler HomeSongItem::onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                            engine::Node* node) {
    // The name is compared whole, with its trailing colon; any other selector gets an empty
    // handler.
    if (std::strcmp(selectorName, "onCoverImgTouched:") == 0)
        return engine::MenuHandler(this, &HomeSongItem::onCoverImgTouched);
    return engine::MenuHandler();
}
