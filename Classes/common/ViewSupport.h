#pragma once
// Small helpers every layout-bound view shares: reading a layout file, showing a named picture
// from the sprite-frame cache and running a named timeline of a layout. (Members are bound from
// each class's table, engine/layout/LayoutMembers.h.)

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"

namespace view_support {

// Reads a layout file through the engine's shared class registry, which the app fills with the
// game's classes before its first screen, with no owner and no fallback assigner, resolver or
// listener. The root is held only by the release pool: attach it or retain it in the same frame.
// Null when the file cannot be read.
inline engine::Node* loadLayout(const char* file) {
    if (file == nullptr) return nullptr;
    engine::LayoutReader reader(engine::NodeLoaderLibrary::getInstance());
    return reader.readNodeGraphFromFile(file, nullptr);
}

// Shows the named picture on the sprite; a null sprite, a null name or a name the cache lacks
// leaves the picture as it is.
inline void showPicture(engine::Sprite* sprite, const char* name) {
    if (sprite == nullptr || name == nullptr) return;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (frame != nullptr) sprite->setDisplayFrame(frame);
}

// Runs a timeline of the layout the node was built from; nothing when it carries none.
inline bool runTimeline(engine::Node* node, const char* name) {
    if (node == nullptr || name == nullptr) return false;
    auto* manager = engine::TimelineManager::of(node);
    return manager != nullptr && manager->runSequence(name);
}

}  // namespace view_support
