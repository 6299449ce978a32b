#pragma once
// The title screen's patch progress: a gauge that grows to its designed width at 100 %, the
// percentage as "45.50%" and a message line. Bound from "title_progressbar.ccbi".

#include "common/GameObject.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Sprite;
}  // namespace engine

class TitleProgressBar : public GameObject {
  public:
    ENGINE_CREATE_FUNC(TitleProgressBar)
    ~TitleProgressBar() override;

    // Scales the gauge over 0.1 s to percent / 100 of its designed width and shows the value
    // with two decimals and a per-cent sign.
    void setProgress(float percent);
    void setMessage(const char* text);

    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;
    // Remembers the gauge's designed width, then empties the gauge and the message.
    void onEnter() override;

    engine::LabelBMFont* getPercentLabel() const { return mLbPercent; }
    engine::LabelTTF* getMessageLabel() const { return mLbMsg; }
    engine::Sprite* getGauge() const { return mGauge; }
    float getFullGaugeWidth() const { return mFullGaugeWidth; }

  protected:
    TitleProgressBar() = default;

    engine::LabelBMFont* mLbPercent = nullptr;  // retained
    engine::LabelTTF* mLbMsg = nullptr;         // retained
    engine::Sprite* mGauge = nullptr;           // retained
    float mFullGaugeWidth = 1.0f;               // the gauge's horizontal scale as designed
};
