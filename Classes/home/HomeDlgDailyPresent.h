#pragma once
// The daily present ("home_dlg_dailypresent_android.ccbi", three days, or
// "home_dlg_dailypresent.ccbi", five days): the days received so far with their checks, and
// today's day fading in with its check bouncing in after it. The award itself is the home
// layer's result handler.

#include <map>
#include <string>

#include "common/DlgMessageBox.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class HomeDlgDailyPresent : public DlgMessageBox {
  public:
    ENGINE_CREATE_FUNC(HomeDlgDailyPresent)

    // Shows days 1..day (day appearing now) and hides the later ones, up to the series' length.
    void setDay(int day);

    void onEnter() override;
    void onExit() override;
    const engine::LayoutMemberTable* getLayoutMembers() const override;

    // The bound day ("mSprDay<i>") or check ("mSprDayCheck<i>") sprite, or null.
    engine::Sprite* getDaySprite(int day, bool check) const;

  protected:
    HomeDlgDailyPresent() = default;

  private:
    std::map<std::string, engine::RefPtr<engine::Sprite>> mSprites;  // by member name
};
