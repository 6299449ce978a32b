#pragma once
// One finger (or the mouse) on the screen.
//
// Locations are in design points. "View" locations have their origin at the top left with y
// down, as the platform reports them; plain locations are GL coordinates, origin bottom left
// with y up, the space nodes live in. A touch keeps its start and previous locations. The same
// Touch object lives from touch down to touch up, so its address is a stable key.

#include "engine/base/Ref.h"
#include "engine/math/Point.h"

namespace engine {

class Touch : public Ref {
  public:
    static Touch* create();

    int getID() const { return mId; }

    Point getLocation() const { return toGL(mPoint); }
    Point getPreviousLocation() const { return toGL(mPreviousPoint); }
    Point getStartLocation() const { return toGL(mStartPoint); }
    // How far the touch moved since the previous event, in GL coordinates.
    Point getDelta() const { return getLocation() - getPreviousLocation(); }

    Point getLocationInView() const { return mPoint; }
    Point getPreviousLocationInView() const { return mPreviousPoint; }
    Point getStartLocationInView() const { return mStartPoint; }

    // Starts the touch at a view location; start and previous are the same point.
    void setTouchInfo(int id, const Point& viewPoint, float viewHeight);
    // Moves the touch; the old location becomes the previous one.
    void moveTo(const Point& viewPoint);

    // When the last event of this touch (down, move, up) happened, in seconds on the frame
    // clock's time line (FrameClock::tickTime); kNoTime for an event that carries no time of its
    // own, which counts as happening at the frame that receives it.
    static constexpr double kNoTime = -1.0e300;
    double getTime() const { return mTime; }
    bool hasTime() const { return mTime != kNoTime; }
    void setTime(double seconds) { mTime = seconds; }

  private:
    Touch() = default;
    Point toGL(const Point& view) const { return Point(view.x, mViewHeight - view.y); }

    int mId = 0;
    float mViewHeight = 0.0f;
    Point mPoint, mPreviousPoint, mStartPoint;
    double mTime = kNoTime;
};

// What a touch handler receives besides the touch; reserved for the dispatcher's phase.
class Event {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit Event(Phase phase) : mPhase(phase) {}
    Phase getPhase() const { return mPhase; }

  private:
    Phase mPhase;
};

}  // namespace engine
