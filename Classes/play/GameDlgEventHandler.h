#pragma once
// What the play screen hears from its pause and result dialogs. A dialog finds its listener as
// the screen it was shown over, so the dialogs need not know the play screen itself.

class GameDlgEventHandler {
  public:
    virtual ~GameDlgEventHandler() = default;
    // A GameDlgPause::kMsg... code.
    virtual void onPauseDlgMsg(int code) = 0;
    // A GameDlgResult::kMsg... code.
    virtual void onResultDlgMsg(int code) = 0;
    // The result dialog has counted up the play's numbers and stored its rating.
    virtual void onResultDlgCountUpFinished() = 0;
};
