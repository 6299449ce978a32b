/*
 * Keeps a list of offscreen textures per scene, reusing an idle one of the right size before it
 * creates another.
 */
#include "toolkit/TamoRenderTexturePool.h"

#include "engine/render/RenderTexture.h"

const char* const TamoRenderTexturePool::kUserObjectKey = "@sharedRenderTextureArray";

TamoRenderTexturePool* TamoRenderTexturePool::forScene(engine::Node* scene) {
    if (!scene) return nullptr;
    auto* pool = dynamic_cast<TamoRenderTexturePool*>(scene->getUserObject(kUserObjectKey));
    if (pool) return pool;
    pool = new TamoRenderTexturePool();
    scene->setUserObject(kUserObjectKey, pool);  // the scene retains it
    // Drops the reference that came with new, leaving the pool's lifetime to the scene.
    pool->release();
    return pool;
}

TamoRenderTexturePool::~TamoRenderTexturePool() {
    for (engine::RenderTexture* texture : mTextures)
        texture->release();
}

engine::RenderTexture* TamoRenderTexturePool::acquire(int width, int height) {
    // A picture is not marked as taken here: until the caller sets its user data, a second call
    // for the same size returns the same one.
    for (engine::RenderTexture* texture : mTextures) {
        if (texture->getUserData() == nullptr && texture->getPixelsWide() == width &&
            texture->getPixelsHigh() == height)
            return texture;
    }
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    if (!texture) return nullptr;
    texture->setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    texture->retain();
    mTextures.push_back(texture);
    return texture;
}
