/*
 * Builds a scene as a node of window size with a centred anchor, reading that size once, when init
 * runs.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new Scene();
    return finishCreate(scene, scene->init());
}

Scene::Scene() {
    mIgnoreAnchorPointForPosition = true;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
