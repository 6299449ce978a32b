#pragma once
// "Time for a break" ("home_dlg_breaktime.ccbi"): home shows it instead of a song once the day's
// play has reached the limit a parent set. A sleepy picture and a few kind words; OK, close and
// the back key all just close it.

#include "home/HomeParentsDialog.h"

class HomeDlgBreakTime : public HomeParentsDialog {
  public:
    ENGINE_CREATE_FUNC(HomeDlgBreakTime)

    static constexpr const char* kLayoutFile = "home_dlg_breaktime.ccbi";

  protected:
    HomeDlgBreakTime() = default;
};
