/*
 * Runs the frame loop and keeps the stack of scenes. Scene calls such as pushScene and
 * replaceScene change the stack at once but only note the next scene; mainLoop makes the switch
 * through setNextScene, between running the timers and drawing. The running scene is held
 * separately from the stack, so it survives being popped until its exit hooks have run. end takes
 * everything down and restores the starting state, after which a view and renderer must be set
 * again.
 */
#include "engine/scene/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Services.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

// Tearing down leaves every scene first, while the services below it in the list still stand.
Director* Director::getInstance() {
    return static_cast<Director*>(Services::reach(
        Service::Director, []() -> void* { return new Director(); },
        [](void* p) {
            auto* director = static_cast<Director*>(p);
            director->end();
            delete director;
        }));
}

Director::Director()
    : mScheduler(std::make_unique<Scheduler>()),
      mTouchDispatcher(std::make_unique<TouchDispatcher>()),
      mKeypadDispatcher(std::make_unique<KeypadDispatcher>()),
      mDefaultClock(std::make_unique<FixedStepClock>()) {
    mActionManager = ActionManager::create();
    // Actions advance through the scheduler: the manager is registered as an ordinary update
    // target, at system priority and not paused.
    mScheduler->scheduleUpdate(FastDelegate<void(float)>(mActionManager.get(), &ActionManager::update),
                               mActionManager, Scheduler::kPrioritySystem, false);
    mClock = mDefaultClock.get();
}

Director::~Director() {
    // The scheduler holds a delegate to the action manager, so its entries are dropped before the
    // members are destroyed.
    mScheduler->unscheduleAll(false);
}

void Director::setOpenGLView(GLView* view) {
    mView = view;
}

void Director::setClock(FrameClock* clock) {
    // The director does not own a clock passed in; the caller must keep it alive until another
    // replaces it or end restores the default.
    mClock = clock ? clock : mDefaultClock.get();
    mClock->reset();
}

FrameClock* Director::getClock() const {
    return mClock;
}

Size Director::getWinSize() const {
    return mView ? mView->getDesignResolutionSize()
                 : Size(GLView::kDefaultDesignWidth, GLView::kDefaultDesignHeight);
}

Size Director::getWinSizeInPixels() const {
    return mView ? mView->getFrameSize() : getWinSize();
}

Size Director::getVisibleSize() const {
    return mView ? mView->getVisibleSize() : getWinSize();
}

Point Director::getVisibleOrigin() const {
    return mView ? mView->getVisibleOrigin() : Point();
}

Point Director::convertToGL(const Point& viewPoint) const {
    // View points have y growing downwards, GL points upwards. At height 320, y 20 becomes 300;
    // the same sum converts back.
    return Point(viewPoint.x, getWinSize().height - viewPoint.y);
}

Point Director::convertToUI(const Point& glPoint) const {
    return Point(glPoint.x, getWinSize().height - glPoint.y);
}

// --- Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!ENGINE_ASSERT(scene != nullptr, "runWithScene with a null scene")) return;
    // With a scene already present the call falls back to a replacement instead of stacking a
    // second root.
    if (!ENGINE_ASSERT(mRunningScene == nullptr && mScenes.empty(), "runWithScene while a scene runs")) {
        replaceScene(scene);
        return;
    }
    // The scene does not enter here but in the next mainLoop pass.
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!ENGINE_ASSERT(scene != nullptr, "replaceScene with a null scene")) return;
    if (mScenes.empty()) {
        pushScene(scene);
        return;
    }
    mSendCleanupToScene = true;
    // The old scene leaves the stack now, but if it is on stage mRunningScene holds it until the
    // switch.
    mScenes.back() = scene;
    mNextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!ENGINE_ASSERT(scene != nullptr, "pushScene with a null scene")) return;
    // A covered scene exits without cleanup, so its timers and actions are still there when it
    // comes back.
    mSendCleanupToScene = false;
    mScenes.emplace_back(scene);
    mNextScene = scene;
}

void Director::popScene() {
    if (!ENGINE_ASSERT(!mScenes.empty(), "popScene with no scene")) return;
    mScenes.pop_back();
    if (mScenes.empty()) {
        // The running scene (if it is the popped one) stays held by mRunningScene.
        end();
        return;
    }
    // Unlike a covered scene, a popped one is not coming back, so the switch also cleans it up.
    mSendCleanupToScene = true;
    mNextScene = mScenes.back();
}

void Director::popToRootScene() {
    if (mScenes.size() <= 1) return;
    while (mScenes.size() > 1) {
        // With A, B and C stacked and C running, B is cleaned up in this loop, C later by
        // setNextScene, and A becomes next. The local reference keeps each scene alive through its
        // cleanup.
        RefPtr<Scene> top = std::move(mScenes.back());
        mScenes.pop_back();
        // Scenes below the running one were exited when covered; they only need cleanup.
        if (top != mRunningScene) top->cleanup();
    }
    mSendCleanupToScene = true;
    mNextScene = mScenes.back();
}

// Exits the running scene, cleans it up if asked, then enters the next one. When the next scene is
// a transition, the running scene is not exited here.
void Director::setNextScene() {
    Scene* next = mNextScene;
    // Cleared before any hook runs, so a scene change requested inside a hook is kept for the next
    // frame.
    mNextScene = nullptr;
    auto* runningTransition = dynamic_cast<TransitionScene*>(mRunningScene.get());
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    // A transition that ran to its end has already brought its incoming scene on stage.
    bool alreadyEntered = runningTransition && runningTransition->getInScene() == next;

    if (mRunningScene && !nextIsTransition) {
        mRunningScene->onExitTransitionDidStart();
        mRunningScene->onExit();
        if (mSendCleanupToScene) mRunningScene->cleanup();
    }
    mRunningScene = next;
    if (mRunningScene && !alreadyEntered) {
        mRunningScene->onEnter();
        mRunningScene->onEnterTransitionDidFinish();
    }
}

// --- The loop -----------------------------------------------------------------------------------

void Director::pause() {
    // Only scheduler updates stop; scene switches, drawing and the frame count go on.
    mPaused = true;
}

void Director::resume() {
    mPaused = false;
    mClock->reset();
}

void Director::stopAnimation() {
    mAnimating = false;
}

void Director::startAnimation() {
    // Starting a loop that already runs leaves its clock alone.
    if (!mAnimating) mClock->reset();
    mAnimating = true;
}

void Director::mainLoop() {
    if (mAnimating) {
        mDeltaTime = static_cast<float>(mClock->nextDelta());
        mFrameTime = mClock->tickTime();
        if (!mPaused) mScheduler->update(mDeltaTime);
        // Switching after the scheduler's pass means no scene is replaced in the middle of its own
        // timers.
        if (mNextScene) setNextScene();
        drawScene();
        ++mTotalFrames;
        if (mDisplayStats) {
            mStatsTime += mDeltaTime;
            ++mStatsFrames;
            // The rate is averaged over at least a second: 61 frames in about 1.017 seconds show
            // as 60.
            if (mStatsTime >= 1.0) {
                mFrameRate = static_cast<float>(mStatsFrames / mStatsTime);
                mStatsTime = 0.0;
                mStatsFrames = 0;
            }
        }
    }
    // Runs even while animation is stopped, so autoreleased objects do not pile up.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene() {
    if (!mRenderer || !mRunningScene) return;
    mRenderer->beginFrame();
    mRunningScene->visit(*mRenderer, AffineTransform::identity());
    mRenderer->endFrame();
}

void Director::end() {
    // A pending switch is dropped, or the next frame would bring its scene on stage.
    mNextScene = nullptr;
    if (mRunningScene) {
        // Held locally so the scene lives until all three hooks are done.
        RefPtr<Scene> running = std::move(mRunningScene);
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    std::vector<RefPtr<Scene>> scenes;
    // The loop works on a detached list, so a cleanup that changes the director's stack cannot
    // disturb it.
    scenes.swap(mScenes);
    for (RefPtr<Scene>& scene : scenes) {
        scene->cleanup();
        scene.reset();
    }
    mScheduler->unscheduleAll(true);
    mActionManager->removeAllActions();
    mTouchDispatcher->removeAllDelegates();
    mTouchDispatcher->setDispatchEvents(true);
    mKeypadDispatcher->removeAllDelegates();
    mScheduler->setTimeScale(1.0f);
    mPaused = false;
    mAnimating = true;
    mTotalFrames = 0;
    mDeltaTime = 0.0f;
    mDisplayStats = false;
    mFrameRate = 0.0f;
    mStatsTime = 0.0;
    mStatsFrames = 0;
    mSendCleanupToScene = false;
    mRenderer = nullptr;
    mView = nullptr;
    // Lets go of any clock the caller supplied.
    mClock = mDefaultClock.get();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace engine
