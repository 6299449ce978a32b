#pragma once
// The row of page dots under the song pages, with the selected dot sliding to the current page.

#include "common/GameObject.h"

namespace engine {
class Sprite;
}

class HomePageIndicator : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomePageIndicator)

    static constexpr int kPitch = 35;

    // Replaces the dots by `pages` dots centred on the indicator, the first one selected.
    void setMaxPage(int pages);
    // Moves the selected dot to `page`, sliding in 0.2 s or at once.
    void setCurrPage(int page, bool animate);

    int getTotalWidth() const { return mTotalWidth; }
    int getFirstX() const { return mFirstX; }
    engine::Sprite* getSelectedDot() const { return mSelected; }

  protected:
    HomePageIndicator() = default;

  private:
    int mTotalWidth = 0;
    int mFirstX = 0;
    engine::Sprite* mSelected = nullptr;  // not owned: a child of the indicator
};
