#include "common/DialogBaseAdapter.h"

#include "common/DialogBase.h"
#include "common/Util.h"
#include "common/ViewSupport.h"
#include "engine/action/EaseActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "gameplay/StageTimeManager.h"

DialogBaseAdapter::~DialogBaseAdapter() {
    unregisterTouches();
}

void DialogBaseAdapter::registerTouches(int priority) {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, priority, true);
}

void DialogBaseAdapter::unregisterTouches() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

DialogBase* DialogBaseAdapter::showDialog(engine::Node* parent, const char* file) {
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(128);
    registerTouches(kTouchPriority);
    mMainLayer = parent;

    engine::Node* node = view_support::loadLayout(file);
    DialogBase* dialog = dynamic_cast<DialogBase*>(node);
    if (!parent || !dialog) {
        // A dim layer with no dialog on it would swallow every touch with nothing to close it:
        // attach nothing and let the caller carry on as if the dialog had been closed.
        engine::log::error("dialog", "%s: %s", file ? file : "(no file)",
                           !parent ? "no screen to show the dialog over"
                           : node  ? "the layout's root is not a dialog"
                                   : "the dialog's layout could not be loaded");
        unregisterTouches();
        mMainLayer = nullptr;
        return nullptr;
    }

    dialog->setAdapter(this);
    addChild(dialog);
    dialog->setAnchorPoint(engine::Point(0.5f, 0.5f));
    dialog->setPosition(Util::ccpPercent(50, 50));
    dialog->setScale(0.95f);
    const float duration = static_cast<float>(StageTimeManager::Inst()->convertGameTime(0.2));
    dialog->runAction(engine::EaseOut::create(engine::ScaleTo::create(duration, 1.0f), 5.0f));
    parent->addChild(this);
    return dialog;
}

void DialogBaseAdapter::hideDialog() {
    if (!mMainLayer) return;
    unregisterTouches();
    // Hiding usually runs inside a button callback of the dialog this layer holds: keep both
    // alive until the frame ends.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    mMainLayer = nullptr;
}

void DialogBaseAdapter::onExit() {
    engine::LayerColor::onExit();
    // Leaving with the whole screen (a scene switch) must not leave a stale touch handler behind.
    unregisterTouches();
}
