#pragma once
// The base of nearly every layout-bound widget of the game.
//
// A GameObject is a scene-graph node that receives the members its layout marks (assigner),
// maps the layout's callback names to member functions (resolver), is told when a timeline
// sequence of its layout ends (timeline delegate) and can take targeted touches. The defaults
// bind nothing, resolve nothing and claim no touch; every widget overrides what it needs.
//
// A subclass declares the members its layout marks in a table (getLayoutMembers, see
// engine/layout/LayoutMembers.h), each kept in an engine::RefPtr field; the table binds them.

#include "engine/input/TouchDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/TimelineDelegate.h"
#include "engine/scene/Node.h"

class GameObject : public engine::Node,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public engine::TimelineDelegate,
                   public engine::TouchDelegate {
  public:
    ENGINE_CREATE_FUNC(GameObject)
    bool init() override;

    // The widget's per-frame hook, called by its owner (not by the scheduler). The base passes
    // it to every direct child that is a GameObject, in child order.
    virtual void updateGame(float dt);

    engine::MenuHandler onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                  engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                    engine::Node* node) override;
    void onTimelineCompleted(const char* sequenceName) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // On entering the stage the object becomes the delegate of the timeline manager its layout
    // left as its user object; on leaving it drops that user object (and so the manager).
    void onEnter() override;
    void onExit() override;

  protected:
    GameObject() = default;
};
