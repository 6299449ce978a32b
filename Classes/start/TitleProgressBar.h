#pragma once
// The title screen's patch progress: a gauge that grows to its designed width at 100 %, the
// percentage as "45%" and a message line. Bound from "title_progressbar.ccbi". The gauge is a
// nine-slice picture that grows in width, so its rounded ends keep their shape at every length.

#include "common/GameObject.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Scale9Sprite;
}  // namespace engine

class TitleProgressBar : public GameObject {
  public:
    ENGINE_CREATE_FUNC(TitleProgressBar)
    ~TitleProgressBar() override;

    // Grows the gauge over 0.1 s to percent / 100 of its designed width and shows the value in
    // whole percents.
    void setProgress(float percent);
    void setMessage(const char* text);

    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;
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

    engine::LabelBMFont* mLbPercent = nullptr;  // retained
    engine::LabelTTF* mLbMsg = nullptr;         // retained
    void showGaugeWidth(float width);

    engine::Scale9Sprite* mGauge = nullptr;    // retained
    float mFullGaugeWidth = 0.0f;              // the gauge's width as designed
    float mGaugeFrom = 0.0f, mGaugeTo = 0.0f;  // the width it grows from and to
    float mGaugeTime = 0.0f;                   // seconds into the growth
    float mShownWidth = 0.0f;
};
