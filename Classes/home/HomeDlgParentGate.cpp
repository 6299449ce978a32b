/*
 * Feeds the touch events of two buttons into a ParentGate and reports its verdict once. Presses
 * and releases only change the gate's input; update advances its time, redraws the bar and, as
 * soon as the gate is no longer waiting, sends 1 or 0 to the handler.
 */
#include "home/HomeDlgParentGate.h"

#include "common/SoundManager.h"
#include "engine/ui/Control.h"

HomeDlgParentGate::HomeDlgParentGate() {
    addSelector("onBtnHoldLeft:", engine::ControlHandler(this, &HomeDlgParentGate::onBtnHoldLeft));
    addSelector("onBtnHoldRight:", engine::ControlHandler(this, &HomeDlgParentGate::onBtnHoldRight));
}

HomeDlgParentGate* HomeDlgParentGate::guard(engine::Node* parent, FastDelegate<void(int)> handler) {
    // The cast gives null both when no dialog was made and when the layout's root is of another
    // class.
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
        // Letting go outside the button or a cancelled touch counts as a release too, or the
        // button would seem held with no finger on it.
        mGate.press(button, true);
    } else if (controlEvent == engine::kControlEventTouchUpInside ||
               controlEvent == engine::kControlEventTouchUpOutside ||
               controlEvent == engine::kControlEventTouchCancel) {
        mGate.press(button, false);
    }
    refresh();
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
    refresh();
    if (mGate.getState() == ParentGate::State::Waiting) return;
    // Set before the handler is called, so that later frames cannot send a second answer.
    mAnswered = true;
    const bool passed = mGate.getState() == ParentGate::State::Passed;
    SoundManager::Inst()->enqueueEffect(passed ? "btn_type1.mp3" : "btn_default.mp3");
    sendMessageToHandler(passed ? 1 : 0);
}

void HomeDlgParentGate::refresh() {
    if (engine::Node* bar = getNode("mNodeProgress")) bar->setScaleX(float(mGate.getProgress()));
}
