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
    // The timeline keeps this node alive for the call: the handler or the removal may drop
    // the tree's reference.
    aniHandler();
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    removeFromParentAndCleanup(true);
}
