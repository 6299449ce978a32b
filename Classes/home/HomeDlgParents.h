#pragma once
// The parents' settings ("home_dlg_parents.ccbi"), reached through the parental gate: gentle
// judging, music and effects volume, free play, a daily play-time limit, the audio offset with a
// button to calibrate it, and a button to the progress page. Every change is stored at once.
// Calibrate and progress close this dialog with kResultCalibrate or kResultProgress, so the
// opener shows that page next; close and the back key tell 0.

#include <map>

#include "home/HomeParentsDialog.h"

class HomeDlgParents : public HomeParentsDialog {
  public:
    ENGINE_CREATE_FUNC(HomeDlgParents)

    static constexpr const char* kLayoutFile = "home_dlg_parents.ccbi";
    static constexpr int kResultCalibrate = 2;
    static constexpr int kResultProgress = 3;
    static constexpr int kVolumeStep = 10;
    // The pictures of a switched-on and a switched-off toggle.
    static constexpr const char* kToggleOnFrame = "parents_btn_toggle_on.png";
    static constexpr const char* kToggleOffFrame = "parents_btn_toggle_off.png";

    // Gives the engine's music and effects the volumes a parent set.
    static void applyVolumes();

    // What the button with the callback `selector` ("onBtnGentle:", "onBtnMusicUp:", ...) does;
    // false for a name the page does not have.
    bool press(const std::string& selector);
    void refresh() override;

    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;

  protected:
    HomeDlgParents() = default;

  private:
    void onBtnSetting(engine::Ref* sender, unsigned int controlEvent);
    // A toggle's word and picture for its state.
    void showToggle(const char* button, const char* label, bool on);

    std::map<engine::Ref*, std::string> mSelectorOf;  // each bound button's callback name
};
