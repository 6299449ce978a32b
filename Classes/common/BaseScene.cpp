/*
 * Turns a screen's layout file into its child nodes, and frees unused textures when the screen
 * leaves.
 */
#include "common/BaseScene.h"

#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/render/TextureCache.h"

bool BaseScene::init() {
    if (!engine::Layer::init()) return false;
    engine::LayoutReader reader(engine::NodeLoaderLibrary::getInstance());
    engine::Node* root = reader.readNodeGraphFromFile(mLayoutFile, this);
    if (root) {
        mBaseNode = root;
        addChild(root);
    }
    return true;
}

void BaseScene::onExit() {
    engine::Layer::onExit();
    // The root is still a child here; entering the stage again does not restore this pointer.
    mBaseNode = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
