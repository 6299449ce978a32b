#pragma once
// One song cell of the home pages ("home_songitem.ccbi"): the song's picture, the free badge or,
// for a song that costs coins, its price (a coin and the number), the catalog mark and the best
// star rating reached on any level. Touching the picture asks the
// home layer to open the ready-game dialog for the song.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/Song.h"

class HomeMainLayer;

class HomeSongItem : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeSongItem)

    // The scale a downloaded song picture is shown at.
    static constexpr float kIconScale = 6.875f;

    // Stores the song (not owned) and fills the cell from it.
    void setSongItem(Song::ItemInfo* item);
    void setMainLayer(HomeMainLayer* layer) { mMainLayer = layer; }
    void onCoverImgTouched(engine::Ref* sender);
    // Hides the free badge and the stars until the song is set.
    void initControl();

    // The best star rating stored for the song over its three levels (0 when none).
    static int getBestStarRate(const std::string& songId);

    void onEnter() override;
    void onExit() override;
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;

    Song::ItemInfo* getSongItem() const { return mItem; }
    engine::Sprite* getCoverImg() const { return mMenuCoverImg; }
    engine::Sprite* getFreeBadge() const { return mSprFree; }
    engine::Sprite* getStarPoint() const { return mSprStarPoint; }
    engine::Sprite* getItemMark() const { return mSprItemMark; }
    engine::Node* getPriceBadge() const { return mNodePrice; }
    engine::LabelBMFont* getPriceLabel() const { return mLbPrice; }

  protected:
    HomeSongItem() = default;

  private:
    engine::RefPtr<engine::Sprite> mMenuCoverImg;
    engine::RefPtr<engine::Sprite> mSprFree;
    engine::RefPtr<engine::Sprite> mSprStarPoint;
    engine::RefPtr<engine::Sprite> mSprItemMark;
    engine::RefPtr<engine::Node> mNodePrice;
    engine::RefPtr<engine::LabelBMFont> mLbPrice;
    Song::ItemInfo* mItem = nullptr;      // not owned
    HomeMainLayer* mMainLayer = nullptr;  // not owned
};
