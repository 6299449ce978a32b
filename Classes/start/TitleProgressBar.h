#pragma once
// The title screen's patch progress: a gauge that grows to its designed width at 100 %, the
// percentage as "45%" and a message line. Bound from "title_progressbar.ccbi". The gauge is a
// nine-slice picture that grows in width, so its rounded ends keep their shape at every length.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

class TitleProgressBar : public GameObject {
  public:
    ENGINE_CREATE_FUNC(TitleProgressBar)

    // Grows the gauge over 0.1 s to percent / 100 of its designed width and shows the value in
    // whole percents.
    void setProgress(float percent);
    void setMessage(const char* text);

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    // Remembers the gauge's designed width, then empties the gauge and the message.
    void onEnter() override;
    void update(float dt) override;

    engine::LabelBMFont* getPercentLabel() const { return mLbPercent; }
    engine::LabelTTF* getMessageLabel() const { return mLbMsg; }
    engine::Scale9Sprite* getGauge() const { return mGauge; }
    float getFullGaugeWidth() const { return mFullGaugeWidth; }
    // The width the gauge covers now (0 while it is empty).
    float getGaugeWidth() const;

  protected:
    TitleProgressBar() = default;
    void showGaugeWidth(float width);

    engine::RefPtr<engine::LabelBMFont> mLbPercent;
    engine::RefPtr<engine::LabelTTF> mLbMsg;
    engine::RefPtr<engine::Scale9Sprite> mGauge;
    float mFullGaugeWidth = 0.0f;              // the gauge's width as designed
    float mGaugeFrom = 0.0f, mGaugeTo = 0.0f;  // the width it grows from and to
    float mGaugeTime = 0.0f;                   // seconds into the growth
    float mShownWidth = 0.0f;
};
