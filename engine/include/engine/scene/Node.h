#pragma once
// The scene-graph node: a transform, a list of children, timers and actions.
//
// Ownership: a parent retains its children; the plain user object and the keyed user objects
// are retained by the node. Timers scheduled by a node and actions run on it belong to it: they
// pause while the node is off stage and stop when it is cleaned up (removed with cleanup).
//
// Coordinates: points, origin bottom left, y up. Rotation is in degrees, clockwise. Children
// are kept sorted by z order and, within the same z, by order of arrival, so iteration over
// `getChildren()` is drawing order. Children with negative z are drawn before their parent.
//
// Removing a node (even from inside one of its own callbacks) is safe: engine walks retain what
// they call into until the call returns.

#include <map>
#include <string>
#include <vector>

#include "engine/base/FastDelegate.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
class Touch;

// The tag of a node or action that has none.
constexpr int kInvalidTag = -1;

class Node : public Ref {
  public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- Geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(Point(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Point(mPosition.x, y)); }

    // Normalised: (0, 0) bottom left, (1, 1) top right of the content size.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return mAnchorPoint; }
    // The anchor in points (anchor × content size).
    const Point& getAnchorPointInPoints() const { return mAnchorPointInPoints; }
    // When set, the position places the node's bottom-left corner and the anchor only serves as
    // the centre of rotation and scale. Layers and scenes ignore the anchor by default.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }

    virtual void setScale(float scale);
    // Answers the x scale; meaningful when both are equal.
    float getScale() const { return mScaleX; }
    virtual void setScaleX(float scale);
    float getScaleX() const { return mScaleX; }
    virtual void setScaleY(float scale);
    float getScaleY() const { return mScaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return mRotation; }

    virtual void setSkewX(float degrees);
    float getSkewX() const { return mSkewX; }
    virtual void setSkewY(float degrees);
    float getSkewY() const { return mSkewY; }

    // --- Visibility, opacity, colour --------------------------------------------------------
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return mVisible; }
    // Told (node, new value, old value) whenever setVisible changes the value.
    using VisibleListener = FastDelegate<void(Node*, bool, bool)>;
    void setVisibleListener(const VisibleListener& listener) { mVisibleListener = listener; }
    const VisibleListener& getVisibleListener() const { return mVisibleListener; }

    // Opacity 0..255. The displayed opacity is the node's own times its parent's displayed
    // opacity when the parent cascades; colour works the same way, per channel.
    virtual void setOpacity(std::uint8_t opacity);
    virtual std::uint8_t getOpacity() const { return mRealOpacity; }
    std::uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return mRealColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColor; }
    // Hooks for drawing nodes that must refresh their vertex colours; call the base.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Tags and user data -----------------------------------------------------------------
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

    // String tags, kept in the order first added, without duplicates.
    void addTagStr(const std::string& tag);
    void addTagStr(const std::vector<std::string>& tags);
    bool hasTagStr(const std::string& tag) const;
    void removeTagStr(const std::string& tag);
    const std::vector<std::string>& getTagStrs() const { return mTagStrs; }

    // The plain user object, retained (layout files leave their timeline manager here).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return mUserObject; }
    // User objects under string keys, retained; null removes the key.
    void setUserObject(const std::string& key, Ref* object);
    Ref* getUserObject(const std::string& key) const;
    // A raw pointer the node does not own.
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

    // --- Children ---------------------------------------------------------------------------
    // Adds and retains `child` (which must have no parent). When this node is running, the
    // child enters the stage at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return mChildren; }
    std::size_t getChildrenCount() const { return mChildren.size(); }

    virtual Node* getParent() const { return mParent; }
    // Sets the parent pointer only; addChild and removeChild call it.
    void setParent(Node* parent) { mParent = parent; }

    // Removes and releases `child`. With cleanup its actions and timers stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    // Z order. A new z (or re-adding) makes the child the latest arrival within its z.
    virtual void reorderChild(Node* child, int zOrder);
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return mZOrder; }
    unsigned long getOrderOfArrival() const { return mOrderOfArrival; }

    // --- Life cycle -------------------------------------------------------------------------
    // Called when the node (through its scene) comes on stage; resumes its timers and actions.
    virtual void onEnter();
    // Called when a transition that brings this node in has finished.
    virtual void onEnterTransitionDidFinish();
    // Called when a transition that takes this node out starts.
    virtual void onExitTransitionDidStart();
    // Called when the node leaves the stage; pauses its timers and actions.
    virtual void onExit();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // --- Actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    unsigned int numberOfRunningActions() const;

    // --- Scheduling -------------------------------------------------------------------------
    // The per-frame `update(dt)`; lower priority values run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Member callbacks of this node (or of a class derived from it). An interval of 0 calls
    // every frame; `repeat` counts the calls after the first; `delay` postpones the first.
    // Scheduling a callback again changes its interval.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.0f, unsigned int repeat = kRepeatForever,
                  float delay = 0.0f) {
        scheduleDelegate(bindSelf(method), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleDelegate(bindSelf(method), 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleDelegate(bindSelf(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isDelegateScheduled(const_cast<Node*>(this)->bindSelf(method));
    }
    void unscheduleAllSelectors();

    void scheduleDelegate(const FastDelegate<void(float)>& callback, float interval, unsigned int repeat,
                          float delay);
    void unscheduleDelegate(const FastDelegate<void(float)>& callback);
    bool isDelegateScheduled(const FastDelegate<void(float)>& callback) const;

    // Pauses or resumes this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const { return mScheduler; }
    void setActionManager(ActionManager* manager);
    ActionManager* getActionManager() const { return mActionManager; }

    // --- Transforms -------------------------------------------------------------------------
    // This node's space to its parent's.
    virtual AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    // This node's space to world space (the scene's, in design points), through getParent().
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // As above, measured from the anchor point instead of the bottom-left corner.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    // A touch's location (GL coordinates in design points) in this node's space.
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- Clipping queries -------------------------------------------------------------------
    // Whether this node clips what it draws to a rectangle (false for a plain node).
    virtual bool hasClippingArea() const { return false; }
    // The clip rectangle in this node's own space: (0, 0, content size) unless overridden.
    virtual Rect getClippingRect() const { return Rect(Point(), mContentSize); }
    // Whether `point` (in this node's space) is clipped away by this node or an ancestor.
    virtual bool checkClipped(const Point& point) const;

    // --- Drawing ----------------------------------------------------------------------------
    // Draws this subtree: skips an invisible node; children with negative z, then this node's
    // draw, then the other children, each with its own transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node only (nothing for a plain node). `nodeToWorld` maps its space to design
    // points.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // For logs and tests.
    virtual std::string describe() const;

  protected:
    Node();

    // Inserts the child at its place in drawing order; does not retain or enter.
    void insertChild(Node* child, int zOrder);
    // Marks the cached transform stale (for subclasses that move their own geometry).
    void setTransformDirty() { mTransformDirty = true; }

    template <class T>
    FastDelegate<void(float)> bindSelf(void (T::*method)(float)) {
        T* self = dynamic_cast<T*>(static_cast<Ref*>(this));
        ENGINE_ASSERT(self != nullptr, "scheduled method belongs to a class this node is not");
        return FastDelegate<void(float)>(self, method);
    }

    Point mPosition;
    Point mAnchorPoint;
    Point mAnchorPointInPoints;
    Size mContentSize;
    bool mIgnoreAnchorPointForPosition = false;
    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mRotation = 0.0f;
    float mSkewX = 0.0f, mSkewY = 0.0f;

    int mZOrder = 0;
    unsigned long mOrderOfArrival = 0;
    int mTag = kInvalidTag;
    bool mVisible = true;
    bool mRunning = false;

    std::uint8_t mRealOpacity = 255, mDisplayedOpacity = 255;
    Color3B mRealColor, mDisplayedColor;
    bool mCascadeOpacity = false, mCascadeColor = false;

    Node* mParent = nullptr;  // not owned
    std::vector<Node*> mChildren;

  private:
    mutable AffineTransform mTransform;
    mutable bool mTransformDirty = true;

    VisibleListener mVisibleListener;
    std::vector<std::string> mTagStrs;
    RefPtr<Ref> mUserObject;
    std::map<std::string, RefPtr<Ref>> mUserObjects;
    void* mUserData = nullptr;  // not owned

    Scheduler* mScheduler = nullptr;          // not owned
    ActionManager* mActionManager = nullptr;  // not owned
};

}  // namespace engine
