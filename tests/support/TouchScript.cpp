/*
 * Plays scripted fingers, keyed by id, into a dispatcher. began makes and stores the touch that
 * moved, ended and cancelled later look up, so it must come first for an id.
 */
#include "support/TouchScript.h"

namespace testing_support {

TouchScript::TouchScript(engine::TouchDispatcher* dispatcher, float viewHeight)
    : mDispatcher(dispatcher), mViewHeight(viewHeight) {}

TouchScript::~TouchScript() {
    for (auto& [id, touch] : mTouches)
        touch->release();
}

engine::Touch* TouchScript::began(int id, const engine::Point& location) {
    engine::Touch* touch = engine::Touch::create();
    touch->retain();
    // toView flips y: with a view height of 640, a point at y 100 goes in as 540.
    touch->setTouchInfo(id, toView(location), mViewHeight);
    // Reusing an id drops the script's hold on the earlier touch, so a pointer kept from that
    // began may no longer be valid.
    if (auto it = mTouches.find(id); it != mTouches.end()) it->second->release();
    mTouches[id] = touch;
    mDispatcher->touchesBegan({touch});
    return touch;
}

engine::Touch* TouchScript::moved(int id, const engine::Point& location) {
    auto it = mTouches.find(id);
    // An id that never began sends nothing and answers null.
    if (it == mTouches.end()) return nullptr;
    it->second->moveTo(toView(location));
    mDispatcher->touchesMoved({it->second});
    return it->second;
}

engine::Touch* TouchScript::finish(int id, const engine::Point& location, bool cancelled) {
    auto it = mTouches.find(id);
    if (it == mTouches.end()) return nullptr;
    engine::Touch* touch = it->second;
    // The touch takes its final position before the dispatcher reports it.
    touch->moveTo(toView(location));
    if (cancelled) {
        mDispatcher->touchesCancelled({touch});
    } else {
        mDispatcher->touchesEnded({touch});
    }
    // Kept alive until the script goes so the test can still read it.
    return touch;
}

engine::Touch* TouchScript::ended(int id, const engine::Point& location) {
    return finish(id, location, false);
}

engine::Touch* TouchScript::cancelled(int id, const engine::Point& location) {
    return finish(id, location, true);
}

void TouchScript::tap(int id, const engine::Point& location) {
    began(id, location);
    ended(id, location);
}

}  // namespace testing_support
