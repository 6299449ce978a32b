#pragma once
// The director owns the frame loop and the scene stack.
//
// One frame (`mainLoop`) runs in one fixed order: the scheduler (actions first, then updates and
// timers), the pending scene switch, drawing through the renderer if one is set, then the
// release pool drain. Input is fed in by the platform before the frame. The delta comes from
// the clock the platform sets; without one the director steps 1/60 s per frame.
//
// Scene switches take effect at the switch point of the next frame: the outgoing scene gets
// `onExitTransitionDidStart` and `onExit` (and cleanup), then the incoming one `onEnter` and
// `onEnterTransitionDidFinish`. A transition scene puts both scenes on stage for its duration
// and calls the outgoing scene's exit hooks when it ends.

#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Point.h"
#include "engine/math/Size.h"

namespace engine {

class ActionManager;
class FrameClock;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class Projection { TwoD, ThreeD };

class Director {
  public:
    static Director* getInstance();
    ~Director();

    Scheduler* getScheduler() const { return mScheduler.get(); }
    ActionManager* getActionManager() const { return mActionManager; }
    TouchDispatcher* getTouchDispatcher() const { return mTouchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return mKeypadDispatcher.get(); }

    // The view (not owned). Without one, sizes are those of the 960 × 640 design area.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return mView; }
    // Null switches drawing off (not owned).
    void setRenderer(Renderer* renderer) { mRenderer = renderer; }
    Renderer* getRenderer() const { return mRenderer; }
    // Null restores the built-in 1/60 s fixed step (not owned).
    void setClock(FrameClock* clock);
    FrameClock* getClock() const;

    // The design area, in design points.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // A design point with the origin at the top left (a touch's view location) to GL
    // coordinates (origin bottom left), and back.
    Point convertToGL(const Point& viewPoint) const;
    Point convertToUI(const Point& glPoint) const;

    void setProjection(Projection projection) { mProjection = projection; }
    Projection getProjection() const { return mProjection; }
    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }
    void setDisplayStats(bool display) { mDisplayStats = display; }
    bool isDisplayStats() const { return mDisplayStats; }
    // Frames per second over the last second of frames (measured on the frame deltas).
    float getFrameRate() const { return mFrameRate; }

    // --- Scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; with none left the director ends.
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return mRunningScene; }
    Scene* getNextScene() const { return mNextScene; }
    std::size_t getSceneCount() const { return mScenes.size(); }
    // Whether the scene being replaced gets cleaned up (false while popping to a pushed one).
    bool isSendCleanupToScene() const { return mSendCleanupToScene; }

    // --- The loop ---------------------------------------------------------------------------
    // Paused, frames still draw but the scheduler gets no time.
    void pause();
    void resume();
    bool isPaused() const { return mPaused; }
    // Stopped, frames do nothing at all (the app in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return mAnimating; }

    // One frame.
    void mainLoop();
    float getDeltaTime() const { return mDeltaTime; }
    // The clock's tick of the last frame (FrameClock::tickTime): input stamped before the next
    // frame is this much older than the frame it reaches, plus that frame's delta.
    double getFrameTime() const { return mFrameTime; }
    unsigned int getTotalFrames() const { return mTotalFrames; }

    // Leaves every scene, stops every timer and action, forgets input handlers and drains the
    // pool: the director is as new (tests start from here).
    void end();

  private:
    Director();
    void setNextScene();
    void drawScene();

    std::unique_ptr<Scheduler> mScheduler;
    RefPtr<ActionManager> mActionManager;
    std::unique_ptr<TouchDispatcher> mTouchDispatcher;
    std::unique_ptr<KeypadDispatcher> mKeypadDispatcher;
    std::unique_ptr<FrameClock> mDefaultClock;
    FrameClock* mClock = nullptr;   // not owned
    GLView* mView = nullptr;        // not owned
    Renderer* mRenderer = nullptr;  // not owned

    RefPtr<Scene> mRunningScene;
    Scene* mNextScene = nullptr;  // held by the stack or by the replace
    std::vector<RefPtr<Scene>> mScenes;
    bool mSendCleanupToScene = false;

    Projection mProjection = Projection::TwoD;
    double mAnimationInterval = 1.0 / 60.0;
    bool mDisplayStats = false;
    bool mPaused = false;
    bool mAnimating = true;
    float mDeltaTime = 0.0f;
    double mFrameTime = 0.0;
    unsigned int mTotalFrames = 0;
    float mFrameRate = 0.0f;
    double mStatsTime = 0.0;
    unsigned int mStatsFrames = 0;
};

}  // namespace engine
