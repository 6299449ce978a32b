/*
 * Chains the dialogs of a parents' visit through result callbacks bound to this button: each
 * dialog's result decides which one opens next, and a sub-page leads back through onPage() to
 * openSettings(). No step stores any state; the node the dialogs open over is looked up again
 * through screen() each time.
 */
#include "home/HomeParentsButton.h"

#include <cstring>

#include "common/BaseLayer.h"
#include "common/SoundManager.h"
#include "home/HomeDlgParentCalibration.h"
#include "home/HomeDlgParentGate.h"
#include "home/HomeDlgParentProgress.h"
#include "home/HomeDlgParents.h"
#include "home/HomeMainLayer.h"

// Climbs to the nearest BaseLayer, so a dialog opens over the whole screen and not inside the node
// that holds the button. Without such a layer the direct parent serves, which is null for a
// detached button.
engine::Node* HomeParentsButton::screen() {
    for (engine::Node* node = getParent(); node; node = node->getParent())
        if (dynamic_cast<BaseLayer*>(node)) return node;
    return getParent();
}

void HomeParentsButton::onBtnParents(engine::Ref*, unsigned int) {
    SoundManager::Inst()->enqueueEffect("btn_default.mp3");
    if (engine::Node* parent = screen())
        HomeDlgParentGate::guard(parent, FastDelegate<void(int)>(this, &HomeParentsButton::onGate));
}

void HomeParentsButton::onGate(int result) {
    if (result == 1) openSettings();
}

void HomeParentsButton::openSettings() {
    if (engine::Node* parent = screen())
        HomeParentsDialog::open<HomeDlgParents>(
            parent, FastDelegate<void(int)>(this, &HomeParentsButton::onSettings));
}

void HomeParentsButton::onSettings(int result) {
    engine::Node* parent = screen();
    if (!parent) return;
    // Runs for every result, because the settings can change prices whichever way they were left.
    if (auto* home = dynamic_cast<HomeMainLayer*>(parent)) home->refreshSongItems();
    const FastDelegate<void(int)> back(this, &HomeParentsButton::onPage);
    // A result other than these two opens nothing, which ends the visit.
    if (result == HomeDlgParents::kResultCalibrate)
        HomeParentsDialog::open<HomeDlgParentCalibration>(parent, back);
    if (result == HomeDlgParents::kResultProgress)
        HomeParentsDialog::open<HomeDlgParentProgress>(parent, back);
}

void HomeParentsButton::onPage(int) {
    openSettings();
}

engine::ControlHandler HomeParentsButton::onResolveControlSelector(engine::Ref* target,
                                                                   const char* selectorName,
                                                                   engine::Node* node) {
    if (std::strcmp(selectorName, "onBtnParents:") == 0)
        return engine::ControlHandler(this, &HomeParentsButton::onBtnParents);
    return GameObject::onResolveControlSelector(target, selectorName, node);
}
