/*
 * Wraps a new title layer in a scene, which stays empty if the layer cannot be created.
 */
#include "common/TitleScene.h"

engine::Scene* TitleScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (TitleScene* layer = TitleScene::create()) scene->addChild(layer);
    return scene;
}
