#pragma once
// A number label that counts to a new value: the point balance on home and in the ready-game
// dialog, and the base of the result dialog's score and count widgets. A rise takes 1.2 s and a
// fall 0.6 s, whatever the difference; the number shows thousands separators ("1,234,567").

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/text/LabelBMFont.h"

class HomeMyPoint : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeMyPoint)

    static constexpr double kRiseSeconds = 1.2;
    static constexpr double kFallSeconds = 0.6;

    // Shows `value`, at once or counting from the shown value. 0 always shows "0" at once.
    void setPoint(int value, bool animate);
    // Writes the shown value, truncated, with thousands separators.
    void setText();

    // The count, run every frame while on stage.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Binds "mLbTotalPoint" (bitmap-font label).
    const engine::LayoutMemberTable* getLayoutMembers() const override;

    engine::LabelBMFont* getLabel() const { return mLbTotalPoint; }
    double getShownValue() const { return mShownValue; }
    double getTargetValue() const { return mTargetValue; }

  protected:
    HomeMyPoint() = default;

    engine::RefPtr<engine::LabelBMFont> mLbTotalPoint;
    double mShownValue = 0.0;
    double mTargetValue = 0.0;
    double mStep = 0.0;  // target minus the shown value when the count started
};
