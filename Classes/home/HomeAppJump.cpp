/*
 * Builds a looping sprite animation from a picture sheet. The batch node carries the sheet's
 * texture, the frame cache supplies the named frames, and loadSprite returns at the first of
 * batch, opening frame or sprite it cannot get, leaving what was added so far.
 */
#include "home/HomeAppJump.h"

#include <cstdio>
#include <vector>

#include "engine/action/CompositeActions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"

void HomeAppJump::onEnter() {
    GameObject::onEnter();
    loadSprite();
}

void HomeAppJump::loadSprite() {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("home_appjump.png", 29);
    if (!batch) return;
    addChild(batch);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Must come before the look-ups below, which find frames by name in this cache.
    cache->addSpriteFramesWithFile("home_appjump.plist");
    engine::SpriteFrame* first = cache->findSpriteFrame("jump0001.png");
    if (!first) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(first);
    if (!sprite) return;
    batch->addChild(sprite);
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 18; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "jump%04d.png", i);
        // A frame the cache does not have is left out, so the loop gets shorter: 17 frames found
        // run for 17/24 of a second.
        if (engine::SpriteFrame* frame = cache->findSpriteFrame(name)) frames.push_back(frame);
    }
    engine::Animation* animation = engine::Animation::create(frames, 1.0f / 24.0f);
    if (animation) sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}
