#pragma once
// Runs actions: each running action is stepped once per frame until it is done.
//
// The manager retains every action it runs and every target that has running actions, so a
// node cannot disappear under its own action; removing a node with cleanup stops its actions.
// Adding or removing actions during a step (from a call action, say) is safe: removed actions
// are not stepped again, added ones start with the next frame.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
  public:
    static ActionManager* create();
    ~ActionManager() override;

    // Starts `action` on `target`. `paused` applies when the target has no actions yet.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned int numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    // One frame; the director schedules this before every other update.
    void update(float dt);

  private:
    ActionManager() = default;
    struct Element;
    Element* find(const Node* target) const;
    void detach(Element& element, std::size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> mElements;
    std::unordered_map<const Node*, Element*> mByTarget;
    bool mUpdating = false;
    bool mHasDead = false;
};

}  // namespace engine
