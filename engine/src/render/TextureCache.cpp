#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/Services.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Work that may run off the main thread. The browser build has no threads: there the picture is
// decoded when it is first needed, on the main thread.
#if defined(__EMSCRIPTEN__)
constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

// Torn down with the engine's services, while the GL context is current (engine/base/Services.h).
TextureCache* TextureCache::getInstance() {
    return static_cast<TextureCache*>(Services::reach(
        Service::Textures, []() -> void* { return new TextureCache(); },
        [](void* p) { delete static_cast<TextureCache*>(p); }));
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    std::string path = ResourceResolver::fullPath(nameOrPath);
    auto it = mTextures.find(path);
    if (it != mTextures.end()) return it->second;
    std::unique_ptr<Image> image;
    auto pending = mPending.find(path);
    if (pending != mPending.end()) {
        image = pending->second.get();
        mPending.erase(pending);
    }
    if (!image) {
        image = std::make_unique<Image>();
        std::string error;
        if (!image->initWithFile(path, &error)) {
            log::error("TextureCache", "cannot load image '%s': %s", nameOrPath.c_str(), error.c_str());
            return nullptr;
        }
    }
    Texture2D* texture = Texture2D::createDeferred(std::move(*image), path);
    if (!texture) return nullptr;
    mTextures[path] = texture;
    return texture;
}

void TextureCache::preloadImageAsync(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return;
    std::string path = ResourceResolver::fullPath(nameOrPath);
    if (mTextures.count(path) || mPending.count(path)) return;
    // Decoding touches no GL state, so it may run off the main thread; a picture that does not
    // decode is decoded again by addImage, which reports why.
    mPending[path] = std::async(kBackgroundLaunch, [path]() -> std::unique_ptr<Image> {
        auto image = std::make_unique<Image>();
        std::string error;
        return image->initWithFile(path, &error) ? std::move(image) : nullptr;
    });
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto it = mTextures.find(key);
    if (it != mTextures.end()) return it->second;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    mTextures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& nameOrPath) const {
    auto it = mTextures.find(nameOrPath);
    if (it == mTextures.end()) it = mTextures.find(ResourceResolver::fullPath(nameOrPath));
    return it == mTextures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = mTextures.begin(); it != mTextures.end(); ++it) {
        if (it->second == texture) {
            mTextures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrPath) {
    Texture2D* texture = getTextureForKey(nameOrPath);
    if (texture) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    mTextures.clear();
}

void TextureCache::reloadAllTextures() {
    Texture2D::reloadAll();
}

}  // namespace engine
