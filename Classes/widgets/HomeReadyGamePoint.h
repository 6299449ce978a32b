#pragma once
// The cost of a song: the "free" look, or the "paid" look with the number of points.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/text/LabelBMFont.h"

class HomeReadyGamePoint : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeReadyGamePoint)

    // 0 or less runs "free"; more runs "paid" and writes the number.
    void setPoint(int point);
    // Runs a timeline of the widget's layout; nothing when it has none. Answers whether it ran.
    bool changeAnimation(const char* name);

    // Binds "mLbPoint" (bitmap-font label).
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::LabelBMFont* getLabel() const { return mLbPoint; }

  protected:
    HomeReadyGamePoint() = default;

    engine::RefPtr<engine::LabelBMFont> mLbPoint;
};
