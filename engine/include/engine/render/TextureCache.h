#pragma once
// Textures by key, so each picture is uploaded once. The key of a file is its full host path;
// `addImage` takes a resource name or a host path. The cache holds one reference to each texture
// and answers borrowed pointers (retain one to keep it past `removeUnusedTextures`).

#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
  public:
    static TextureCache* getInstance();

    // Loads (or finds) the texture of an image file; null, with a logged reason, on failure.
    Texture2D* addImage(const std::string& nameOrPath);
    // Decodes the picture on a worker thread; the next `addImage` of it only uploads it
    // (waiting for the worker if it is still busy). For pictures a screen is about to show.
    void preloadImageAsync(const std::string& nameOrPath);
    // Keeps a texture made from pixels under a key of the caller's choosing.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& nameOrPath) const;

    // Drops the textures nothing else retains (scene changes call this).
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& nameOrPath);
    void removeAllTextures();
    // Uploads every texture again on a new GL context.
    void reloadAllTextures();
    std::size_t getTextureCount() const { return mTextures.size(); }

  private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> mTextures;
    std::map<std::string, std::future<std::unique_ptr<Image>>> mPending;  // by full path
};

}  // namespace engine
