#pragma once
// Touches for the menu and control tests, fed through the director's touch dispatcher in GL
// coordinates of the 960 x 640 design area.

#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace uitest {

class Finger {
  public:
    explicit Finger(int id) : mTouch(engine::Touch::create()), mId(id) { mTouch->retain(); }
    ~Finger() { mTouch->release(); }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    void down(float x, float y) {
        mTouch->setTouchInfo(mId, engine::Point(x, 640 - y), 640);
        dispatcher()->touchesBegan({mTouch});
    }
    void move(float x, float y) {
        mTouch->moveTo(engine::Point(x, 640 - y));
        dispatcher()->touchesMoved({mTouch});
    }
    void up() { dispatcher()->touchesEnded({mTouch}); }
    void cancel() { dispatcher()->touchesCancelled({mTouch}); }
    engine::Touch* touch() const { return mTouch; }

    static engine::TouchDispatcher* dispatcher() {
        return engine::Director::getInstance()->getTouchDispatcher();
    }

  private:
    engine::Touch* mTouch;
    int mId;
};

}  // namespace uitest
