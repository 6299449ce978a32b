#pragma once
// The drawing surface as the game sees it, without any GL: the frame size in pixels, the design
// resolution and its fitting policy, and the conversion of platform input to touches.
//
// With the show-all policy the whole design area is visible: it is scaled uniformly by the
// largest factor that fits the frame and centred, leaving bars on two sides (the letterbox).
// Platform touch coordinates are pixels with the origin at the top left of the frame; touches
// carry design points (see Touch).

#include <map>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/math/Point.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

class TouchDispatcher;

enum class ResolutionPolicy {
    // Keeps the aspect ratio; the whole design area shows, with bars where the frame is wider or taller.
    ShowAll,
    // Stretches the design area over the frame.
    ExactFit,
};

class GLView {
  public:
    static constexpr float kDefaultDesignWidth = 960.0f;
    static constexpr float kDefaultDesignHeight = 640.0f;
    // Touches tracked at once; more are ignored.
    static constexpr int kMaxTouches = 10;

    GLView();
    virtual ~GLView();
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    // The surface size in pixels (the window or the offscreen surface).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return mFrameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }

    // Pixels per design point.
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // Where the design area lands in the frame, in pixels, origin bottom left (GL viewport).
    const Rect& getViewPortRect() const { return mViewPort; }
    // The part of the design area that is visible, in design points. Show-all shows it all.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    // A point in frame pixels (origin top left) to design points, origin top left.
    Point convertPixelToViewPoint(const Point& pixel) const;
    // A rectangle in design points (origin bottom left) to frame pixels (origin bottom left):
    // what a scissor box needs.
    Rect convertDesignRectToPixels(const Rect& rect) const;

    // Screen density; 160 unless the platform tells otherwise.
    void setDPI(float dpi) { mDpi = dpi; }
    float getDPI() const { return mDpi; }

    // Platform input, in frame pixels with the origin at the top left. Touches go to
    // `dispatcher` (the director's when none is set). `time` is when the event happened, on the
    // frame clock's time line (Touch::getTime); without one it counts as happening at the frame.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[],
                            double time = Touch::kNoTime);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[],
                           double time = Touch::kNoTime);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[],
                          double time = Touch::kNoTime);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[],
                             double time = Touch::kNoTime);
    // Cancels every touch that is still down (the app going to the background).
    void cancelAllTouches();
    // The back key, delivered to key-enabled layers.
    void handleBackKey();
    void setTouchDispatcher(TouchDispatcher* dispatcher) { mDispatcher = dispatcher; }
    std::size_t activeTouchCount() const { return mTouches.size(); }

  private:
    void updateScale();
    TouchDispatcher* dispatcher() const;
    void finishTouches(int count, const int ids[], const float xs[], const float ys[], bool cancelled,
                       double time);

    Size mFrameSize;
    Size mDesignSize{kDefaultDesignWidth, kDefaultDesignHeight};
    ResolutionPolicy mPolicy = ResolutionPolicy::ShowAll;
    float mScaleX = 1.0f, mScaleY = 1.0f;
    Rect mViewPort;
    float mDpi = 160.0f;
    std::map<int, RefPtr<Touch>> mTouches;   // held from touch down to touch up
    TouchDispatcher* mDispatcher = nullptr;  // not owned
};

}  // namespace engine
