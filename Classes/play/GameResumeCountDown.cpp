#include "play/GameResumeCountDown.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

void GameResumeCountDown::onEnter() {
    GameObject::onEnter();
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, kTouchPriority, true);
}

void GameResumeCountDown::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    GameObject::onExit();
}

void GameResumeCountDown::onTimelineCompleted(const char*) {
    // The handler or the removal may drop the last reference: keep this node for the frame.
    retain();
    autorelease();
    aniHandler();
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    removeFromParentAndCleanup(true);
}
