#include "common/BaseLayer.h"

#include "common/BackBtnManager.h"
#include "common/SoundManager.h"

BaseLayer* BaseLayer::mCurrRunningLayer = nullptr;
std::string BaseLayer::mCurrLayer;
std::string BaseLayer::mPrevLayer;

BaseLayer::~BaseLayer() {
    // The running-layer record outlives a screen's exit on purpose, but never its destruction:
    // a pointer to a freed layer would be worse than none.
    if (mCurrRunningLayer == this) mCurrRunningLayer = nullptr;
}

void BaseLayer::setLayerName(const char* name) {
    mPrevLayer = mCurrLayer;
    mCurrLayer = name ? name : "";
}

void BaseLayer::onEnter() {
    engine::Layer::onEnter();
    setRunningLayer(this);
    scheduleUpdate();
    setKeypadEnabled(true);
    BackBtnManager::Inst()->pushHandler(this);
}

void BaseLayer::onExit() {
    engine::Layer::onExit();
    unscheduleUpdate();
    setUserObject(nullptr);
    BackBtnManager::Inst()->popHandler(this);
}

void BaseLayer::update(float dt) {
    engine::Layer::update(dt);
    SoundManager::Inst()->updateGame(dt);
}

void BaseLayer::keyBackClicked() {
    engine::Layer::keyBackClicked();
    // During a fade both screens are on stage and both hear the key; only the screen that came
    // last passes it on, so one press acts once.
    if (mCurrRunningLayer != nullptr && mCurrRunningLayer != this) return;
    BackBtnManager::Inst()->process();
}
