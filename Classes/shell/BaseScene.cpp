/*
 * Builds a screen from the layout file its subclass names in the constructor, which therefore has
 * to run before init.
 */
#include "shell/BaseScene.h"

#include "engine/layout/LayoutReader.h"
#include "engine/render/TextureCache.h"
#include "shell/RegisterNodeLoader.h"

bool BaseScene::init() {
    if (!engine::Layer::init()) return false;
    engine::LayoutReader reader(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
    engine::Node* root = reader.readNodeGraphFromFile(mLayoutFile, this);
    // A layout that yields no root still leaves init successful, with an empty scene.
    if (root) {
        mBaseNode = root;
        addChild(root);
    }
    return true;
}

void BaseScene::onExit() {
    engine::Layer::onExit();
    mBaseNode = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
