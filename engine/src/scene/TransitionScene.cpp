#include "engine/scene/TransitionScene.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!ENGINE_ASSERT(scene != nullptr, "transition to a null scene")) return false;
    if (!Scene::init()) return false;
    mDuration = duration > 0.0f ? duration : 0.0f;
    safeAssign(mInScene, scene);
    Scene* out = Director::getInstance()->getRunningScene();
    // The first scene has nothing to leave: stand in an empty one.
    if (!out) out = Scene::create();
    if (!ENGINE_ASSERT(out != scene, "transition from a scene to itself")) return false;
    safeAssign(mOutScene, out);
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(mInScene);
    safeRelease(mOutScene);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    mOutScene->onExitTransitionDidStart();
    mInScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    mOutScene->onExit();
    if (mFinished) {
        mInScene->onEnterTransitionDidFinish();
    } else {
        // Replaced before its end: the incoming scene leaves the stage with it.
        mInScene->onExitTransitionDidStart();
        mInScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (mSendCleanupToScene) mOutScene->cleanup();
    if (!mFinished) mInScene->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (isOutSceneOnTop()) {
        mInScene->visit(renderer, parentToWorld);
        mOutScene->visit(renderer, parentToWorld);
    } else {
        mOutScene->visit(renderer, parentToWorld);
        mInScene->visit(renderer, parentToWorld);
    }
    Scene::visit(renderer, parentToWorld);
}

void TransitionScene::finish() {
    if (mFinished) return;
    unscheduleAllSelectors();
    Director* director = Director::getInstance();
    // Another scene change overtook this transition (it is itself leaving under a newer one,
    // or a replacement is already due): it ends unfinished and takes its scenes off stage.
    if (director->getRunningScene() != this || (director->getNextScene() && director->getNextScene() != this))
        return;
    mFinished = true;
    bool sendCleanup = mSendCleanupToScene;
    director->replaceScene(mInScene);
    mSendCleanupToScene = sendCleanup;
}

}  // namespace engine
