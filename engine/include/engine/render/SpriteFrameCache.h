#pragma once
// Sprite frames by name. Atlases (docs/atlas-format.md) add all their frames at once; a name
// the cache lacks falls back to a picture file of that name, which then becomes a frame of its
// own. The cache holds one reference to each frame and answers borrowed pointers.

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // Adds the frames of an atlas description; its picture comes from the description (or
    // the description's name with ".png"). False, with a logged reason, when the description
    // or its picture is broken; no frame is added then. Loading the same file again is a no-op.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame, or null (silently) when neither the cache nor a picture file has it.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Only what the cache already holds: no file fallback.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames nothing else retains.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return mFrames.size(); }

  private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> mFrames;
    std::map<std::string, std::set<std::string>> mFramesOfFile;  // full path -> names
};

}  // namespace engine
