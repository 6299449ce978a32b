#include "home/HomeDlgParentGate.h"

#include <cstring>

#include "common/SoundManager.h"
#include "engine/ui/Control.h"

HomeDlgParentGate* HomeDlgParentGate::guard(engine::Node* parent, FastDelegate<void(int)> handler) {
    auto* gate = dynamic_cast<HomeDlgParentGate*>(DlgMessageBox::createDialog(parent, kLayoutFile));
    if (gate) {
        gate->setHandler(handler);
    } else if (handler) {
        handler(0);  // without its gate nothing it guards may open
    }
    return gate;
}

void HomeDlgParentGate::press(int button, unsigned int controlEvent) {
    if (controlEvent == engine::kControlEventTouchDown) {
        mGate.press(button, true);
    } else if (controlEvent == engine::kControlEventTouchUpInside ||
               controlEvent == engine::kControlEventTouchUpOutside ||
               controlEvent == engine::kControlEventTouchCancel) {
        mGate.press(button, false);
    }
    showProgress();
}

void HomeDlgParentGate::onBtnHoldLeft(engine::Ref*, unsigned int controlEvent) {
    press(0, controlEvent);
}

void HomeDlgParentGate::onBtnHoldRight(engine::Ref*, unsigned int controlEvent) {
    press(1, controlEvent);
}

void HomeDlgParentGate::update(float dt) {
    if (mAnswered) return;
    mGate.update(double(dt));
    showProgress();
    if (mGate.getState() == ParentGate::State::Waiting) return;
    mAnswered = true;
    const bool passed = mGate.getState() == ParentGate::State::Passed;
    SoundManager::Inst()->enqueueEffect(passed ? "btn_type1.mp3" : "btn_default.mp3");
    sendMessageToHandler(passed ? 1 : 0);
}

void HomeDlgParentGate::showProgress() {
    if (engine::Node* bar = getNode("mNodeProgress")) bar->setScaleX(float(mGate.getProgress()));
}

void HomeDlgParentGate::onEnter() {
    HomeParentsDialog::onEnter();
    showProgress();
    scheduleUpdate();
}

void HomeDlgParentGate::onExit() {
    unscheduleUpdate();
    HomeParentsDialog::onExit();
}

engine::ControlHandler HomeDlgParentGate::onResolveControlSelector(engine::Ref* target,
                                                                   const char* selectorName,
                                                                   engine::Node* node) {
    if (std::strcmp(selectorName, "onBtnHoldLeft:") == 0)
        return engine::ControlHandler(this, &HomeDlgParentGate::onBtnHoldLeft);
    if (std::strcmp(selectorName, "onBtnHoldRight:") == 0)
        return engine::ControlHandler(this, &HomeDlgParentGate::onBtnHoldRight);
    return HomeParentsDialog::onResolveControlSelector(target, selectorName, node);
}
