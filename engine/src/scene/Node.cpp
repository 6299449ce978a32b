/*
 * Implements the scene tree: each node keeps its geometry, colour, children and life-cycle state,
 * and passes drawing and life-cycle calls down to its children. Geometry setters mark the local
 * transform dirty, and nodeToParentTransform rebuilds it on the next request. The child list is
 * kept sorted in drawing order, which visit depends on, and holds raw pointers whose references
 * are counted by hand. Timers and actions are registered paused while a node is off stage, resumed
 * by onEnter and paused again by onExit. Life-cycle hooks may change the tree, so those walks use
 * a retained snapshot.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Numbers grow with each insertion and settle the order of children with equal z.
unsigned long nextOrderOfArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Drawing order: z, then arrival.
bool drawsBefore(const Node* a, const Node* b) {
    // A child with z 0 and arrival 7 comes after z 0 with arrival 5, but before z 1 with arrival
    // 2.
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// A retained copy of the child list for walks that call out to code which may change it.
struct ChildSnapshot {
    // Building each RefPtr from the raw pointer retains the child, so none can die during the
    // walk.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes(children.begin(), children.end()) {}
    std::vector<RefPtr<Node>> nodes;
};

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    return finishCreate(node, node->init());
}

Node::Node() {
    // Every node starts with the director's shared scheduler and action manager; the setters below
    // can swap them.
    Director* director = Director::getInstance();
    mScheduler = director->getScheduler();
    mActionManager = director->getActionManager();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Safety net for nodes dropped without cleanup: no timer may call into a dead node.
    if (mScheduler) mScheduler->unscheduleAllForTarget(this);
    for (Node* child : mChildren) {
        // A child may outlive this node through other references, so it must not keep a pointer to
        // a dead parent. The release pairs with the retain in addChild.
        child->setParent(nullptr);
        child->release();
    }
    mChildren.clear();
    mUserObject.reset();
    mUserObjects.clear();
}

// --- Geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Point& position) {
    mPosition = position;
    mTransformDirty = true;
}

void Node::setAnchorPoint(const Point& anchor) {
    mAnchorPoint = anchor;
    // The anchor is a fraction of the content size: (0.5, 0.5) in a 200x100 node is the point
    // (100, 50).
    mAnchorPointInPoints = Point(mContentSize.width * anchor.x, mContentSize.height * anchor.y);
    mTransformDirty = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    mIgnoreAnchorPointForPosition = ignore;
    mTransformDirty = true;
}

void Node::setContentSize(const Size& size) {
    mContentSize = size;
    // The anchor fraction stays the same, so its position in points has to follow the new size.
    mAnchorPointInPoints = Point(size.width * mAnchorPoint.x, size.height * mAnchorPoint.y);
    mTransformDirty = true;
}

void Node::setScale(float scale) {
    mScaleX = mScaleY = scale;
    mTransformDirty = true;
}

void Node::setScaleX(float scale) {
    mScaleX = scale;
    mTransformDirty = true;
}

void Node::setScaleY(float scale) {
    mScaleY = scale;
    mTransformDirty = true;
}

void Node::setRotation(float degrees) {
    mRotation = degrees;
    mTransformDirty = true;
}

void Node::setSkewX(float degrees) {
    mSkewX = degrees;
    mTransformDirty = true;
}

void Node::setSkewY(float degrees) {
    mSkewY = degrees;
    mTransformDirty = true;
}

// --- Visibility, opacity, colour ----------------------------------------------------------------

void Node::setVisible(bool visible) {
    bool old = mVisible;
    mVisible = visible;
    // The listener hears of real changes only, after the new value is stored.
    if (old != visible && mVisibleListener) {
        // The listener may drop the last outside reference; this one keeps the node alive until
        // the call returns.
        const RefPtr<Node> self(this);
        mVisibleListener(this, visible, old);
    }
}

void Node::setOpacity(std::uint8_t opacity) {
    mRealOpacity = opacity;
    Node* parent = getParent();
    // The node's own value is kept apart from the displayed one. 255 is the neutral factor when
    // there is no parent or the parent does not cascade.
    updateDisplayedOpacity(parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255);
}

void Node::setColor(const Color3B& color) {
    mRealColor = color;
    Node* parent = getParent();
    updateDisplayedColor(parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor()
                                                                   : Color3B::white());
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Integer arithmetic rounds down: own 128 under parent 128 shows as 64. An own or parent value
    // of 255 leaves the other unchanged.
    mDisplayedOpacity = static_cast<std::uint8_t>(mRealOpacity * parentOpacity / 255);
    // Without cascading the walk stops here, and the subtree keeps its displayed values.
    if (mCascadeOpacity)
        for (Node* child : mChildren)
            child->updateDisplayedOpacity(mDisplayedOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel scales like opacity, with white as the neutral parent colour.
    mDisplayedColor = Color3B(static_cast<std::uint8_t>(mRealColor.r * parentColor.r / 255),
                              static_cast<std::uint8_t>(mRealColor.g * parentColor.g / 255),
                              static_cast<std::uint8_t>(mRealColor.b * parentColor.b / 255));
    if (mCascadeColor)
        for (Node* child : mChildren)
            child->updateDisplayedColor(mDisplayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    mCascadeOpacity = enabled;
    // Switching off sends 255, which returns the children to their own opacity; switching on
    // applies this node's displayed value at once.
    std::uint8_t mine = enabled ? mDisplayedOpacity : 255;
    for (Node* child : mChildren)
        child->updateDisplayedOpacity(mine);
}

void Node::setCascadeColorEnabled(bool enabled) {
    mCascadeColor = enabled;
    Color3B mine = enabled ? mDisplayedColor : Color3B::white();
    for (Node* child : mChildren)
        child->updateDisplayedColor(mine);
}

// --- Tags and user data -------------------------------------------------------------------------

void Node::addTagStr(const std::string& tag) {
    // Each tag is kept once, so adding it again changes nothing.
    if (!hasTagStr(tag)) mTagStrs.push_back(tag);
}

void Node::addTagStr(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        addTagStr(tag);
}

bool Node::hasTagStr(const std::string& tag) const {
    return std::find(mTagStrs.begin(), mTagStrs.end(), tag) != mTagStrs.end();
}

void Node::removeTagStr(const std::string& tag) {
    mTagStrs.erase(std::remove(mTagStrs.begin(), mTagStrs.end(), tag), mTagStrs.end());
}

void Node::setUserObject(Ref* object) {
    mUserObject = object;
}

void Node::setUserObject(const std::string& key, Ref* object) {
    auto it = mUserObjects.find(key);
    // Setting the object already stored under the key changes nothing.
    if (it != mUserObjects.end() && it->second == object) return;
    // A null object removes the key instead of storing null.
    if (object) {
        if (it != mUserObjects.end())
            it->second = object;
        else
            mUserObjects.emplace(key, object);
    } else if (it != mUserObjects.end()) {
        // Out of the map before it goes.
        RefPtr<Ref> old = std::move(it->second);
        mUserObjects.erase(it);
    }
}

Ref* Node::getUserObject(const std::string& key) const {
    auto it = mUserObjects.find(key);
    return it == mUserObjects.end() ? nullptr : it->second;
}

// --- Children -----------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->mZOrder, child->mTag);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->mTag);
}

// The child is in the list, has its parent and shows the cascaded opacity and colour before any
// enter hook runs, so hooks see a complete tree.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!ENGINE_ASSERT(child != nullptr, "addChild with a null child")) return;
    // A node has one parent at a time; it has to be removed from the old one first.
    if (!ENGINE_ASSERT(child->mParent == nullptr, "addChild of a node that already has a parent")) return;
    if (!ENGINE_ASSERT(child != this, "addChild of a node to itself")) return;
    // The list stores raw pointers, so this reference is the parent's hold on the child.
    child->retain();
    child->mTag = tag;
    insertChild(child, zOrder);
    child->setParent(this);
    if (mCascadeOpacity) child->updateDisplayedOpacity(mDisplayedOpacity);
    if (mCascadeColor) child->updateDisplayedColor(mDisplayedColor);
    // Under a running parent the child enters now; otherwise it enters when the parent does.
    if (mRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->mZOrder = zOrder;
    // Reordering comes through here too, so a moved child gets a fresh number and lands last among
    // its equals. Adding z 0 to children with z 0, 0 and 1 puts it at index 2.
    child->mOrderOfArrival = nextOrderOfArrival();
    // The newest arrival goes after every child of the same or lower z.
    auto at = std::upper_bound(mChildren.begin(), mChildren.end(), child, drawsBefore);
    mChildren.insert(at, child);
}

Node* Node::getChildByTag(int tag) const {
    // If several children share the tag, the first in drawing order is returned.
    for (Node* child : mChildren)
        if (child->mTag == tag) return child;
    return nullptr;
}

// Runs the exit hooks, then the optional cleanup, and detaches last, so the hooks still see the
// parent. A null pointer or a node that is not a child is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    // Hold the child until its exit hooks are done: they may drop the last other reference.
    child->retain();
    if (mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay registered, paused by onExit if the node was
    // running, so the child can be added again and carry on.
    if (cleanup) child->cleanup();
    // The hooks may have changed the list and made the iterator invalid, or removed this child
    // already; then the list's reference is gone and must not be released twice.
    it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        mChildren.erase(it);
        child->setParent(nullptr);
        child->release();
    }
    // Ends the temporary hold. The child may be destroyed here, so nothing may use it afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild edits mChildren, so the loop runs over a copy; a child that a hook has already
    // removed is simply not found.
    ChildSnapshot snapshot(mChildren);
    for (Node* child : snapshot.nodes)
        removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns.
    if (Node* parent = mParent) parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (!ENGINE_ASSERT(it != mChildren.end(), "reorderChild of a node that is not a child")) return;
    // The child leaves the list and goes back in without a release, a retain or any hook, so it
    // stays on stage while it moves.
    mChildren.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    if (mParent) {
        // The parent's list is sorted by z, so the value cannot change without moving the node in
        // it.
        mParent->reorderChild(this, zOrder);
    } else {
        mZOrder = zOrder;
    }
}

// --- Life cycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Running before the children enter: a child added while they do enters at once.
    mRunning = true;
    ChildSnapshot snapshot(mChildren);
    // An earlier sibling's hook may have removed a child, which the parent check catches, or added
    // one that has already entered, which the running check catches.
    for (Node* child : snapshot.nodes)
        if (child->mParent == this && !child->mRunning) child->onEnter();
    // Wakes timers and actions registered while the node was off stage, once the children have
    // entered.
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    ChildSnapshot snapshot(mChildren);
    for (Node* child : snapshot.nodes)
        if (child->mParent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snapshot(mChildren);
    for (Node* child : snapshot.nodes)
        if (child->mParent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by one of their hooks does not enter a
    // node that is leaving.
    mRunning = false;
    ChildSnapshot snapshot(mChildren);
    for (Node* child : snapshot.nodes)
        if (child->mParent == this) child->onExit();
}

// Stops actions and timers in the whole subtree but leaves the tree itself intact.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snapshot(mChildren);
    for (Node* child : snapshot.nodes)
        child->cleanup();
}

// --- Actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!ENGINE_ASSERT(action != nullptr, "runAction with a null action")) return nullptr;
    // Started off stage, the action is added paused and waits for onEnter.
    mActionManager->addAction(action, this, !mRunning);
    return action;
}

void Node::stopAllActions() {
    mActionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    mActionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    mActionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return mActionManager->getActionByTag(tag, this);
}

unsigned int Node::numberOfRunningActions() const {
    return mActionManager->numberOfRunningActionsInTarget(this);
}

// --- Scheduling ---------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument registers the callback paused while the node is off stage, as
    // scheduleDelegate does too.
    mScheduler->scheduleUpdate(FastDelegate<void(float)>(this, &Node::update), this, priority, !mRunning);
}

void Node::unscheduleUpdate() {
    mScheduler->unscheduleUpdate(this);
}

void Node::scheduleDelegate(const FastDelegate<void(float)>& callback, float interval, unsigned int repeat,
                            float delay) {
    mScheduler->schedule(callback, this, interval, repeat, delay, !mRunning);
}

void Node::unscheduleDelegate(const FastDelegate<void(float)>& callback) {
    mScheduler->unschedule(callback, this);
}

bool Node::isDelegateScheduled(const FastDelegate<void(float)>& callback) const {
    return mScheduler->isScheduled(callback, this);
}

void Node::unscheduleAllSelectors() {
    mScheduler->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    mScheduler->pauseTarget(this);
    mActionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    mScheduler->resumeTarget(this);
    mActionManager->resumeTarget(this);
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == mScheduler || !scheduler) return;
    // Timers in the old scheduler are dropped, not carried over; setActionManager treats running
    // actions the same way. A null replacement is ignored.
    mScheduler->unscheduleAllForTarget(this);
    mScheduler = scheduler;
}

void Node::setActionManager(ActionManager* manager) {
    if (manager == mActionManager || !manager) return;
    mActionManager->removeAllActionsFromTarget(this);
    mActionManager = manager;
}

// --- Transforms ---------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    // The cached matrix holds until a geometry setter marks it dirty, so any new field used below
    // must set the flag too.
    if (!mTransformDirty) return mTransform;
    float x = mPosition.x, y = mPosition.y;
    // Moving the anchor's target by the anchor itself makes the position mark the content's origin
    // when the node is neither scaled, rotated nor skewed; rotation and scale still act around the
    // anchor.
    if (mIgnoreAnchorPointForPosition) {
        x += mAnchorPointInPoints.x;
        y += mAnchorPointInPoints.y;
    }
    // Rotation is clockwise for positive degrees; skew x leans the y axis towards x.
    float radians = -mRotation * kDegreesToRadians;
    // An unrotated node keeps the exact values 1 and 0 and skips the trigonometry.
    float cr = 1.0f, sr = 0.0f;
    if (mRotation != 0.0f) {
        cr = std::cos(radians);
        sr = std::sin(radians);
    }
    float tanX = mSkewX != 0.0f ? std::tan(mSkewX * kDegreesToRadians) : 0.0f;
    float tanY = mSkewY != 0.0f ? std::tan(mSkewY * kDegreesToRadians) : 0.0f;
    // local = translate(x, y) * rotate * scale * skew * translate(-anchor)
    // The skew acts in the unscaled content, then the scale: scale * skew.
    float ka = mScaleX, kb = mScaleY * tanY, kc = mScaleX * tanX, kd = mScaleY;
    // a and b hold the image of the local x axis, c and d that of the y axis. At 90 degrees,
    // unscaled, the x axis maps to (0, -1), which is clockwise with y pointing up.
    AffineTransform t;
    t.a = cr * ka - sr * kb;
    t.b = sr * ka + cr * kb;
    t.c = cr * kc - sr * kd;
    t.d = sr * kc + cr * kd;
    float ax = mAnchorPointInPoints.x, ay = mAnchorPointInPoints.y;
    // Chosen so that the anchor lands on the position. At position (100, 50), anchor (20, 10) and
    // scale 2, the translation is (60, 30), and 60 + 2 * 20 gives 100 again.
    t.tx = x - (t.a * ax + t.c * ay);
    t.ty = y - (t.b * ax + t.d * ay);
    mTransform = t;
    mTransformDirty = false;
    return mTransform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Order matters: the node's own transform applies first, then each ancestor's up to the root.
    for (const Node* p = getParent(); p; p = p->getParent())
        t = t.concat(p->nodeToParentTransform());
    return t;
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Makes the result relative to the anchor: in a 200x100 node anchored at its centre, the node
    // point (120, 60) becomes (20, 10).
    return convertToNodeSpace(worldPoint) - mAnchorPointInPoints;
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    // The anchor is added before the transform, because it is measured in node space.
    return convertToWorldSpace(nodePoint + mAnchorPointInPoints);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

Rect Node::boundingBox() const {
    // The result is in the parent's space, not in world space.
    return nodeToParentTransform().apply(Rect(Point(), mContentSize));
}

// Takes a point in this node's space and converts it one level at a time, so each ancestor's
// clipping area is tested in that ancestor's own space. One area that excludes the point is
// enough.
bool Node::checkClipped(const Point& point) const {
    if (hasClippingArea() && !getClippingRect().containsPoint(point)) return true;
    const Node* parent = getParent();
    if (!parent) return false;
    return parent->checkClipped(nodeToParentTransform().apply(point));
}

// --- Drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, not just this node.
    if (!isVisible()) return;
    // The parent's world transform is handed down, which saves climbing the tree again for each
    // node.
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    std::size_t i = 0;
    // Relies on the list being sorted by z: children with z -1, 0 and 2 give the order -1, this
    // node, 0, 2.
    for (; i < mChildren.size() && mChildren[i]->mZOrder < 0; ++i)
        mChildren[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < mChildren.size(); ++i)
        mChildren[i]->visit(renderer, world);
}

std::string Node::describe() const {
    return "<Node tag=" + std::to_string(mTag) + " children=" + std::to_string(mChildren.size()) + ">";
}

}  // namespace engine
