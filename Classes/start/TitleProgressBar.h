#pragma once
// The title screen's patch progress: a gauge that grows to its designed width at 100 %, the
// percentage as "45.50%" and a message line. Bound from "title_progressbar.ccbi".

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

class TitleProgressBar : public GameObject {
  public:
    ENGINE_CREATE_FUNC(TitleProgressBar)

    // Scales the gauge over 0.1 s to percent / 100 of its designed width and shows the value
    // with two decimals and a per-cent sign.
    void setProgress(float percent);
    void setMessage(const char* text);

    const engine::LayoutMemberTable* getLayoutMembers() const override;
    // Remembers the gauge's designed width, then empties the gauge and the message.
    void onEnter() override;

    engine::LabelBMFont* getPercentLabel() const { return mLbPercent; }
    engine::LabelTTF* getMessageLabel() const { return mLbMsg; }
    engine::Sprite* getGauge() const { return mGauge; }
    float getFullGaugeWidth() const { return mFullGaugeWidth; }

  protected:
    TitleProgressBar() = default;

    engine::RefPtr<engine::LabelBMFont> mLbPercent;
    engine::RefPtr<engine::LabelTTF> mLbMsg;
    engine::RefPtr<engine::Sprite> mGauge;
    float mFullGaugeWidth = 1.0f;  // the gauge's horizontal scale as designed
};
