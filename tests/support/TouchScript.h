#pragma once
// Drives touches into a dispatcher in design points (GL coordinates, origin bottom left), as
// the platform would after converting from pixels.

#include <map>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/math/Point.h"

namespace testing_support {

class TouchScript {
  public:
    explicit TouchScript(engine::TouchDispatcher* dispatcher, float viewHeight = 640.0f);
    ~TouchScript();
    TouchScript(const TouchScript&) = delete;
    TouchScript& operator=(const TouchScript&) = delete;

    engine::Touch* began(int id, const engine::Point& location);
    engine::Touch* moved(int id, const engine::Point& location);
    engine::Touch* ended(int id, const engine::Point& location);
    engine::Touch* cancelled(int id, const engine::Point& location);
    // A touch down and up at one place.
    void tap(int id, const engine::Point& location);

  private:
    engine::Point toView(const engine::Point& gl) const { return engine::Point(gl.x, mViewHeight - gl.y); }
    engine::Touch* finish(int id, const engine::Point& location, bool cancelled);

    engine::TouchDispatcher* mDispatcher;  // not owned
    float mViewHeight;
    std::map<int, engine::Touch*> mTouches;  // retained
};

}  // namespace testing_support
