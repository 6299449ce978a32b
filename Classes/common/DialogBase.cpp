/*
 * Collects a dialog's buttons as its layout is bound, and on entering the stage puts the dialog on
 * the back-key stack and gives those buttons their touch priority.
 */
#include "common/DialogBase.h"

#include "common/BackBtnManager.h"
#include "engine/base/Log.h"
#include "engine/ui/ControlButton.h"

bool DialogBase::assignButton(const char* memberName, engine::Node* node) {
    auto* button = dynamic_cast<engine::ControlButton*>(node);
    if (ENGINE_ASSERT_MEMBER(button, memberName))
        mButtonMap[memberName] = button;
    else
        mButtonMap.erase(memberName);
    return true;
}

// Reaches only buttons already in the map; one bound after onEnter keeps its own priority until
// the next call.
void DialogBase::setButtonPriority(int priority) {
    for (auto& entry : mButtonMap) {
        if (entry.second) entry.second->setTouchPriority(priority);
    }
}

void DialogBase::onEnter() {
    GameObject::onEnter();
    BackBtnManager::Inst()->pushHandler(this);
    setButtonPriority(kButtonPriority);
}

void DialogBase::onExit() {
    GameObject::onExit();
    BackBtnManager::Inst()->popHandler(this);
}
