#include "home/HomeDlgParents.h"

#include <cstring>

#include "common/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "gameplay/ParentSettings.h"

namespace {

std::string onOff(bool on) {
    return on ? HomeParentsDialog::text("parents_on", "On") : HomeParentsDialog::text("parents_off", "Off");
}

std::string percent(int value) {
    return std::to_string(value) + "%";
}

}  // namespace

HomeDlgParents* HomeDlgParents::open(engine::Node* parent, FastDelegate<void(int)> handler) {
    auto* dialog = dynamic_cast<HomeDlgParents*>(DlgMessageBox::createDialog(parent, kLayoutFile));
    if (dialog) dialog->setHandler(handler);
    return dialog;
}

void HomeDlgParents::applyVolumes() {
    SoundManager::Inst()->setBGMVolume(float(ParentSettings::musicVolume()) / 100.0f);
    engine::AudioEngine::getInstance()->setEffectsVolume(float(ParentSettings::effectsVolume()) / 100.0f);
}

void HomeDlgParents::refresh() {
    setLabel("mLbGentle", onOff(ParentSettings::gentle()));
    setLabel("mLbFreePlay", onOff(ParentSettings::freePlay()));
    setLabel("mLbMusic", percent(ParentSettings::musicVolume()));
    setLabel("mLbEffects", percent(ParentSettings::effectsVolume()));
    const int limit = ParentSettings::dailyLimitMinutes();
    setLabel("mLbLimit", limit > 0 ? std::to_string(limit) + " " + text("parents_minutes", "min")
                                   : text("parents_no_limit", "No limit"));
    setLabel("mLbOffset", std::to_string(ParentSettings::audioOffsetMs()) + " ms");
}

void HomeDlgParents::changed() {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    applyVolumes();
    refresh();
}

void HomeDlgParents::onBtnGentle(engine::Ref*, unsigned int) {
    ParentSettings::setGentle(!ParentSettings::gentle());
    changed();
}

void HomeDlgParents::onBtnFreePlay(engine::Ref*, unsigned int) {
    ParentSettings::setFreePlay(!ParentSettings::freePlay());
    changed();
}

void HomeDlgParents::onBtnMusicDown(engine::Ref*, unsigned int) {
    ParentSettings::setMusicVolume(ParentSettings::musicVolume() - kVolumeStep);
    changed();
}

void HomeDlgParents::onBtnMusicUp(engine::Ref*, unsigned int) {
    ParentSettings::setMusicVolume(ParentSettings::musicVolume() + kVolumeStep);
    changed();
}

void HomeDlgParents::onBtnEffectsDown(engine::Ref*, unsigned int) {
    ParentSettings::setEffectsVolume(ParentSettings::effectsVolume() - kVolumeStep);
    changed();
}

void HomeDlgParents::onBtnEffectsUp(engine::Ref*, unsigned int) {
    ParentSettings::setEffectsVolume(ParentSettings::effectsVolume() + kVolumeStep);
    changed();
}

void HomeDlgParents::stepLimit(int direction) {
    // The next step up or down from the stored limit, which may lie between steps.
    const int now = ParentSettings::dailyLimitMinutes();
    int next = direction > 0 ? now : 0;
    for (int step : ParentSettings::kDailyLimitSteps) {
        if (direction > 0 && step > now) {
            next = step;
            break;
        }
        if (direction < 0 && step < now) next = step;
    }
    ParentSettings::setDailyLimitMinutes(next);
    changed();
}

void HomeDlgParents::onBtnLimitDown(engine::Ref*, unsigned int) {
    stepLimit(-1);
}

void HomeDlgParents::onBtnLimitUp(engine::Ref*, unsigned int) {
    stepLimit(1);
}

void HomeDlgParents::onBtnCalibrate(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    sendMessageToHandler(kResultCalibrate);
}

void HomeDlgParents::onBtnProgress(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    sendMessageToHandler(kResultProgress);
}

void HomeDlgParents::onEnter() {
    HomeParentsDialog::onEnter();
    refresh();
}

engine::ControlHandler HomeDlgParents::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                                engine::Node* node) {
    using H = engine::ControlHandler;
    static const struct {
        const char* name;
        void (HomeDlgParents::*method)(engine::Ref*, unsigned int);
    } kButtons[] = {
        {"onBtnGentle:", &HomeDlgParents::onBtnGentle},
        {"onBtnFreePlay:", &HomeDlgParents::onBtnFreePlay},
        {"onBtnMusicDown:", &HomeDlgParents::onBtnMusicDown},
        {"onBtnMusicUp:", &HomeDlgParents::onBtnMusicUp},
        {"onBtnEffectsDown:", &HomeDlgParents::onBtnEffectsDown},
        {"onBtnEffectsUp:", &HomeDlgParents::onBtnEffectsUp},
        {"onBtnLimitDown:", &HomeDlgParents::onBtnLimitDown},
        {"onBtnLimitUp:", &HomeDlgParents::onBtnLimitUp},
        {"onBtnCalibrate:", &HomeDlgParents::onBtnCalibrate},
        {"onBtnProgress:", &HomeDlgParents::onBtnProgress},
    };
    for (const auto& button : kButtons)
        if (std::strcmp(selectorName, button.name) == 0) return H(this, button.method);
    return HomeParentsDialog::onResolveControlSelector(target, selectorName, node);
}
