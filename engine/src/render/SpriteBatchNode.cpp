/*
 * Groups sprites that share one texture under a single node. Both factories end in
 * initWithTexture, which stores the texture, and the shorter addChild forms fill in z order and
 * tag before the full form decides whether the child may join.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!texture) return nullptr;
    SpriteBatchNode* node = new SpriteBatchNode();
    return finishCreate(node, node->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!Node::init() || !texture) return false;
    mTexture = texture;
    mCapacity = capacity;
    // Capacity only reserves room up front; the child list can still grow past it.
    mChildren.reserve(capacity);
    return true;
}

SpriteBatchNode::~SpriteBatchNode() = default;

void SpriteBatchNode::addChild(Node* child) {
    // A null child is passed on with placeholder values, so the full form rejects and logs it.
    addChild(child, child ? child->getZOrder() : 0);
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log::error("SpriteBatchNode", "only sprites can be added to a sprite batch node");
        return;
    }
    // Comparing pointers means two textures with equal pixels still count as different.
    if (sprite->getTexture() != mTexture) {
        log::error("SpriteBatchNode", "a sprite of another texture cannot join this batch node");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
