/*
 * Turns presses on the parents' page into stored settings and shows the outcome. A button's
 * callback name is looked up in two tables: kSettings changes a value in ParentSettings, kPages
 * sends a result code to the dialog's handler. The dialog keeps no copy of the settings, so
 * press() stores first, then passes the volumes on, then redraws from the store.
 * onResolveControlSelector must have run before that, as it fills the map that onBtnSetting reads.
 */
#include "home/HomeDlgParents.h"

#include "common/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "gameplay/ParentSettings.h"

namespace {

std::string onOff(bool on) {
    return on ? HomeParentsDialog::text("parents_on", "On") : HomeParentsDialog::text("parents_off", "Off");
}

std::string percent(int value) {
    return std::to_string(value) + "%";
}

// The next step of the daily limit up or down from the stored one, which may lie between steps.
void stepLimit(int direction) {
    const int now = ParentSettings::dailyLimitMinutes();
    // Going up from the top step keeps the stored value; going down with no smaller step gives 0,
    // which the page shows as no limit.
    int next = direction > 0 ? now : 0;
    for (int step : ParentSettings::kDailyLimitSteps) {
        // Both directions need kDailyLimitSteps in rising order. With steps 30 and 60 and a stored
        // 45, going up stops at 60, the first larger one.
        if (direction > 0 && step > now) {
            next = step;
            break;
        }
        // There is no break here: later steps overwrite earlier ones, so the largest step below
        // the stored value remains, 30 in the same example.
        if (direction < 0 && step < now) next = step;
    }
    ParentSettings::setDailyLimitMinutes(next);
}

// Each setting button: its callback and what it changes.
const struct {
    const char* selector;
    // A plain function pointer, so an entry cannot capture the dialog; it changes ParentSettings,
    // and press() then brings the page up to date.
    void (*apply)();
} kSettings[] = {
    {"onBtnGentle:", [] { ParentSettings::setGentle(!ParentSettings::gentle()); }},
    {"onBtnFreePlay:", [] { ParentSettings::setFreePlay(!ParentSettings::freePlay()); }},
    {"onBtnMusicDown:",
     [] { ParentSettings::setMusicVolume(ParentSettings::musicVolume() - HomeDlgParents::kVolumeStep); }},
    {"onBtnMusicUp:",
     [] { ParentSettings::setMusicVolume(ParentSettings::musicVolume() + HomeDlgParents::kVolumeStep); }},
    {"onBtnEffectsDown:",
     [] { ParentSettings::setEffectsVolume(ParentSettings::effectsVolume() - HomeDlgParents::kVolumeStep); }},
    {"onBtnEffectsUp:",
     [] { ParentSettings::setEffectsVolume(ParentSettings::effectsVolume() + HomeDlgParents::kVolumeStep); }},
    {"onBtnLimitDown:", [] { stepLimit(-1); }},
    {"onBtnLimitUp:", [] { stepLimit(1); }},
};

// The buttons that leave for another page, and the result that asks for it.
const struct {
    const char* selector;
    int result;
} kPages[] = {
    {"onBtnCalibrate:", HomeDlgParents::kResultCalibrate},
    {"onBtnProgress:", HomeDlgParents::kResultProgress},
};

}  // namespace

void HomeDlgParents::applyVolumes() {
    // The settings hold whole percents and the engine takes a fraction, so 70 becomes 0.7.
    SoundManager::Inst()->setBGMVolume(float(ParentSettings::musicVolume()) / 100.0f);
    engine::AudioEngine::getInstance()->setEffectsVolume(float(ParentSettings::effectsVolume()) / 100.0f);
}

void HomeDlgParents::showToggle(const char* button, const char* label, bool on) {
    // Set before the button is looked up, so the word is right even when the layout has no such
    // button.
    setLabel(label, onOff(on));
    auto found = mButtonMap.find(button);
    if (found == mButtonMap.end() || !found->second) return;
    // On: green with the knob at the right; off: grey with the knob at the left.
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->findSpriteFrame(on ? kToggleOnFrame : kToggleOffFrame)) {
        // If the frame or the sprite cannot be had, the button keeps its former picture.
        if (engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrame(frame))
            found->second->setBackgroundSpriteForState(background, engine::kControlStateNormal);
    }
}

void HomeDlgParents::refresh() {
    showToggle("mBtnGentle", "mLbGentle", ParentSettings::gentle());
    showToggle("mBtnFreePlay", "mLbFreePlay", ParentSettings::freePlay());
    setLabel("mLbMusic", percent(ParentSettings::musicVolume()));
    setLabel("mLbEffects", percent(ParentSettings::effectsVolume()));
    const int limit = ParentSettings::dailyLimitMinutes();
    setLabel("mLbLimit", limit > 0 ? std::to_string(limit) + " " + text("parents_minutes", "min")
                                   : text("parents_no_limit", "No limit"));
    setLabel("mLbOffset", std::to_string(ParentSettings::audioOffsetMs()) + " ms");
}

bool HomeDlgParents::press(const std::string& selector) {
    for (const auto& setting : kSettings) {
        if (selector != setting.selector) continue;
        SoundManager::Inst()->enqueueEffect("btn_default.mp3");
        setting.apply();
        // Runs for any setting, not just the volume ones, as it merely hands over the stored
        // values.
        applyVolumes();
        refresh();
        return true;
    }
    for (const auto& page : kPages) {
        if (selector != page.selector) continue;
        SoundManager::Inst()->enqueueEffect("btn_default.mp3");
        sendMessageToHandler(page.result);
        return true;
    }
    return false;
}

void HomeDlgParents::onBtnSetting(engine::Ref* sender, unsigned int) {
    auto found = mSelectorOf.find(sender);
    if (found != mSelectorOf.end()) press(found->second);
}

engine::ControlHandler HomeDlgParents::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                                engine::Node* node) {
    const std::string selector = selectorName;
    bool known = false;
    for (const auto& setting : kSettings)
        known = known || selector == setting.selector;
    for (const auto& page : kPages)
        known = known || selector == page.selector;
    if (!known) return HomeParentsDialog::onResolveControlSelector(target, selectorName, node);
    // Keyed by the node, so onBtnSetting finds the name only when the control passes itself as the
    // sender.
    mSelectorOf[node] = selector;
    return engine::ControlHandler(this, &HomeDlgParents::onBtnSetting);
}
