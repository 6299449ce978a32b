/*
 * Shows a scene over a parent node and keeps the input beneath it switched off meanwhile. After
 * showPopup adds the popup, onEnter collects the enabled handlers under the parent, leaves out the
 * popup's own, retains the rest and turns them off. onExit turns the same nodes on again and
 * releases them, with the two saved lists carrying the state between the calls.
 */
#include "toolkit/TamoPopupScene.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "toolkit/TamoUtil.h"

namespace {

// A node counts as inside itself, so the popup is spared along with its descendants.
bool isInside(engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

TamoPopupScene* TamoPopupScene::create(const std::string& file, int type) {
    TamoPopupScene* popup = new TamoPopupScene();
    return engine::finishCreate(popup, popup->initWithLayoutFile(file, type));
}

TamoPopupScene::~TamoPopupScene() {
    releaseSaved();
}

bool TamoPopupScene::initWithLayoutFile(const std::string& file, int type) {
    if (!initWithConfig(true, true)) return false;
    return setMainLayoutFile(file, type);
}

bool TamoPopupScene::initWithConfig(bool freezeTouches, bool freezeKeys) {
    if (!initScene()) return false;
    mFreezeTouches = freezeTouches;
    mFreezeKeys = freezeKeys;
    return true;
}

void TamoPopupScene::showPopup(engine::Node* parent, int z) {
    // With neither a parent nor a running scene, nothing is added.
    mParent = parent ? parent : engine::Director::getInstance()->getRunningScene();
    if (mParent) mParent->addChild(this, z);
}

void TamoPopupScene::closePopup() {
    removeFromParent();
}

void TamoPopupScene::keyBackClicked() {
    closePopup();
}

void TamoPopupScene::releaseSaved() {
    for (engine::Node* node : mSavedTouchables)
        node->release();
    for (engine::Node* node : mSavedKeypadables)
        node->release();
    mSavedTouchables.clear();
    mSavedKeypadables.clear();
}

void TamoPopupScene::onEnter() {
    TamoScene::onEnter();
    releaseSaved();
    // The actual parent comes first, as a popup added by a plain addChild has no mParent.
    engine::Node* parent = getParent() ? getParent() : mParent;
    if (!parent) return;
    // The popup's own subtree stays live: freezing its controls would leave it unusable.
    auto freeze = [this](std::vector<engine::Node*> found, std::vector<engine::Node*>& saved) {
        found.erase(
            std::remove_if(found.begin(), found.end(), [this](engine::Node* n) { return isInside(n, this); }),
            found.end());
        // Retained because a node may leave the tree while the popup is up, and onExit still calls
        // it.
        for (engine::Node* node : found)
            node->retain();
        saved = found;
    };
    if (mFreezeTouches) {
        freeze(TamoUtil::findAllTouchEnable(parent, true), mSavedTouchables);
        TamoUtil::setAllTouchEnable(mSavedTouchables, false);
    }
    if (mFreezeKeys) {
        freeze(TamoUtil::findAllKeyPadEnable(parent, true), mSavedKeypadables);
        TamoUtil::setAllKeyPadEnable(mSavedKeypadables, false);
    }
}

void TamoPopupScene::onExit() {
    // Must run before releaseSaved, which gives up the references and empties the lists.
    TamoUtil::setAllTouchEnable(mSavedTouchables, true);
    TamoUtil::setAllKeyPadEnable(mSavedKeypadables, true);
    releaseSaved();
    TamoScene::onExit();
}
