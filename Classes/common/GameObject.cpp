/*
 * Supplies the neutral defaults of a layout-bound node and passes the per-frame update down the
 * tree. Timeline callbacks are connected on entering the stage and given up on leaving it.
 */
#include "common/GameObject.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/layout/TimelineManager.h"

bool GameObject::init() {
    return engine::Node::init();
}

void GameObject::updateGame(float dt) {
    // A child's update may remove children (itself included): walk a copy that keeps them.
    const std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    // A child that is not a GameObject is skipped together with everything below it. A child
    // removed by an earlier sibling still gets this update, since the copy holds it.
    for (engine::Node* child : children)
        if (auto* object = dynamic_cast<GameObject*>(child)) object->updateGame(dt);
}

engine::MenuHandler GameObject::onResolveMenuItemSelector(engine::Ref* target, const char* selectorName,
                                                          engine::Node* node) {
    return engine::MenuHandler();
}

engine::ControlHandler GameObject::onResolveControlSelector(engine::Ref* target, const char* selectorName,
                                                            engine::Node* node) {
    return engine::ControlHandler();
}

void GameObject::onTimelineCompleted(const char* sequenceName) {}

bool GameObject::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    return false;
}

void GameObject::onEnter() {
    engine::Node::onEnter();
    if (auto* manager = engine::TimelineManager::of(this)) manager->setDelegate(this);
}

void GameObject::onExit() {
    engine::Node::onExit();
    // Entering the stage again finds no manager to attach to unless a new user object has been
    // set.
    setUserObject(nullptr);
}
