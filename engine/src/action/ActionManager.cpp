/*
 * Steps the running actions of many targets once per frame and lets callers add, remove or pause
 * them, even from inside a step. Actions are grouped into one element per target, found through
 * mByTarget. While update walks the list, a removal only empties a slot or marks an element dead,
 * so indexes and pointers in use stay valid. compact does the real erasing once no walk is going
 * on. An element leaves mByTarget at the moment it is marked dead, so a target that gets a new
 * action afterwards starts with a fresh element.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Held through unique_ptr, so its address stays the same when mElements grows or is compacted;
// mByTarget and the walk in update keep raw pointers to it.
struct ActionManager::Element {
    RefPtr<Node> target;                  // while the element lives
    std::vector<RefPtr<Action>> actions;  // null once removed
    bool paused = false;
    // Already out of mByTarget and waiting for compact to erase it.
    bool dead = false;
};

ActionManager* ActionManager::create() {
    auto* manager = new ActionManager();
    return finishCreate(manager, true);
}

// The flag is cleared first because compact returns at once while it is set, which would leave the
// elements unreleased here.
ActionManager::~ActionManager() {
    mUpdating = false;
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = mByTarget.find(target);
    return it == mByTarget.end() ? nullptr : it->second;
}

// The paused argument counts only when the target has no element yet; otherwise the new action
// follows the state the element already has.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        auto fresh = std::make_unique<Element>();
        element = fresh.get();
        element->target = target;
        element->paused = paused;
        mElements.push_back(std::move(fresh));
        mByTarget[target] = element;
    }
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Moving the action out leaves a null in its slot and keeps the list's length, so a loop over the
// indexes can go on.
void ActionManager::detach(Element& element, std::size_t index) {
    if (!element.actions[index]) return;
    // Out of the list before it goes: its destructor may call back into this manager.
    RefPtr<Action> action = std::move(element.actions[index]);
    mHasDead = true;
}

void ActionManager::removeAllActions() {
    // Each removal may compact the list (and release targets), so walk a copy of the targets.
    std::vector<const Node*> targets;
    for (auto& element : mElements)
        if (!element->dead) targets.push_back(element->target);
    for (const Node* target : targets)
        removeAllActionsFromTarget(target);
}

// The size is read again on each pass, so an action added to this target during the loop is
// stopped and removed too.
void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (Action* action = element->actions[i]) {
            action->stop();
            detach(*element, i);
        }
    }
    element->dead = true;
    mByTarget.erase(target);
    mHasDead = true;
    if (!mUpdating) compact();
}

// An element whose last action goes here is not marked dead; the next update that walks it finds
// it empty and retires it.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] == action) {
            action->stop();
            detach(*element, i);
            break;
        }
    }
    if (!mUpdating) compact();
}

// Removes just the first match in the order the actions were added; others with the same tag keep
// running.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            action->stop();
            detach(*element, i);
            break;
        }
    }
    if (!mUpdating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (const RefPtr<Action>& action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

// Slots emptied during an update linger until compact, so nulls are left out of the count.
unsigned int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<unsigned int>(std::count_if(element->actions.begin(), element->actions.end(),
                                                   [](const RefPtr<Action>& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    mUpdating = true;
    // Elements and actions added during this walk sit past these bounds until the next frame.
    std::size_t elementCount = mElements.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        // A plain pointer to the element rather than a reference into the vector, since a step may
        // add a target and make mElements reallocate.
        Element* element = mElements[e].get();
        if (element->dead || element->paused) continue;
        std::size_t actionCount = element->actions.size();
        for (std::size_t i = 0; i < actionCount && !element->dead; ++i) {
            // Kept for the step, which may remove it (or all of the target's actions).
            RefPtr<Action> action = element->actions[i];
            if (!action) continue;
            action->step(dt);
            // The slot is compared again because the step may have removed this action, and the
            // removal has already stopped it.
            if (!element->dead && element->actions[i] == action && action->isDone()) {
                action->stop();
                detach(*element, i);
            }
        }
        // Looks at the whole list, not just the first actionCount slots, so an element that gained
        // an action during this walk stays alive.
        if (!element->dead && std::all_of(element->actions.begin(), element->actions.end(),
                                          [](const RefPtr<Action>& a) { return !a; })) {
            element->dead = true;
            mByTarget.erase(element->target);
            mHasDead = true;
        }
    }
    mUpdating = false;
    compact();
}

void ActionManager::compact() {
    if (!mHasDead || mUpdating) return;
    // Cleared before the work, so a removal made while the targets are released sets it again and
    // gets its own compaction.
    mHasDead = false;
    std::vector<RefPtr<Node>> released;
    for (auto& element : mElements) {
        auto& list = element->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (element->dead) released.push_back(std::move(element->target));
    }
    mElements.erase(std::remove_if(mElements.begin(), mElements.end(),
                                   [](const std::unique_ptr<Element>& el) { return el->dead; }),
                    mElements.end());
    // Released last: a target's destructor may call back into this manager.
    released.clear();
}

}  // namespace engine
