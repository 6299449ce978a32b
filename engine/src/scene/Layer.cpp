/*
 * Provides a node of the window's size that can listen for touches and keys. The setters store
 * what is wanted, and a dispatcher hears of it only while the layer is running: entering the stage
 * registers whatever is switched on, leaving it takes that back, and a change in between takes
 * effect at once.
 */
#include "engine/scene/Layer.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new Layer();
    return finishCreate(layer, layer->init());
}

Layer::Layer() {
    // Position then places the lower left corner, while the centre anchor set in init remains the
    // pivot for scaling and rotation.
    mIgnoreAnchorPointForPosition = true;
}

Layer::~Layer() = default;

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    // Taken once: a later change of the window size does not reach the layer by itself.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (mTouchEnabled == enabled) return;
    mTouchEnabled = enabled;
    // Off stage the flag is enough, since onEnter reads it.
    if (!mRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (mKeypadEnabled == enabled) return;
    mKeypadEnabled = enabled;
    if (!mRunning) return;
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keys->addDelegate(this);
    } else {
        keys->removeDelegate(this);
    }
}

void Layer::setTouchPriority(int priority) {
    if (mTouchPriority == priority) return;
    mTouchPriority = priority;
    // A priority can be changed in place. Mode and swallowing are given at registration, so their
    // setters have to remove the layer and add it again.
    if (mRunning && mTouchEnabled) Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (mTouchMode == mode) return;
    // Stored before the refresh, because registering reads the field.
    mTouchMode = mode;
    refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (mSwallowsTouches == swallows) return;
    mSwallowsTouches = swallows;
    refreshTouchRegistration();
}

void Layer::refreshTouchRegistration() {
    if (!mRunning || !mTouchEnabled) return;
    unregisterWithTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (mTouchMode == TouchMode::OneByOne) {
        touches->addTargetedDelegate(this, mTouchPriority, mSwallowsTouches);
    } else {
        // mSwallowsTouches has no effect in this mode, as it is not passed on.
        touches->addStandardDelegate(this, mTouchPriority);
    }
}

void Layer::unregisterWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    // Registered before the children enter, so at equal priority a layer hears a touch before
    // the layers inside it.
    if (mTouchEnabled) registerWithTouchDispatcher();
    if (mKeypadEnabled) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (mTouchEnabled) unregisterWithTouchDispatcher();
    if (mKeypadEnabled) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
