/*
 * Maps names to sprite frames, filled from atlas files, single pictures or direct calls. Loading
 * an atlas resolves its path, finds its picture, checks that the frames fit and then registers
 * each one by name. A second map records which names each atlas file supplied; it makes repeated
 * loads cheap and lets a file's frames be removed together. The two maps have to be kept in step,
 * or a file would count as loaded after its frames are gone.
 */
#include "engine/render/SpriteFrameCache.h"

#include <sys/stat.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Services.h"
#include "engine/render/AtlasReader.h"
#include "engine/render/ResourceResolver.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
const char* kTag = "SpriteFrameCache";

// A missing path and a directory both give false.
bool isFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The slash is kept so a file name can be appended directly: "ui/hud.plist" gives "ui/", and a
// bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads the atlas description at `path`; a broken one is logged with the reason.
bool readAtlas(const std::string& path, AtlasDocument& doc) {
    std::string error;
    if (AtlasReader::parseFile(path, doc, &error)) return true;
    log::error(kTag, "cannot read atlas: %s", error.c_str());
    return false;
}
}  // namespace

// Torn down with the engine's services, while the GL context is current (engine/base/Services.h).
SpriteFrameCache* SpriteFrameCache::getInstance() {
    return static_cast<SpriteFrameCache*>(Services::reach(
        Service::SpriteFrames, []() -> void* { return new SpriteFrameCache(); },
        [](void* p) { delete static_cast<SpriteFrameCache*>(p); }));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

// The picture is chosen in order: the caller's file, the name given in the atlas, then the atlas
// path with its extension changed to .png.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string path = ResourceResolver::fullPath(plist);
    // A file already recorded counts as success and is not read again, whichever picture is passed
    // this time.
    if (mFramesOfFile.count(path)) return true;
    AtlasDocument doc;
    if (!readAtlas(path, doc)) return false;
    std::string picture = textureFile;
    if (picture.empty()) {
        if (!doc.textureFileName.empty()) {
            // An absolute name is used as it is; a relative one is taken from the atlas's own
            // directory, not the working directory.
            picture =
                doc.textureFileName[0] == '/' ? doc.textureFileName : directoryOf(path) + doc.textureFileName;
        } else {
            // "ui/hud.plist" leads to "ui/hud.png".
            size_t dot = path.find_last_of('.');
            picture = (dot == std::string::npos ? path : path.substr(0, dot)) + ".png";
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) {
        log::error(kTag, "atlas '%s' has no usable picture '%s'", plist.c_str(), picture.c_str());
        return false;
    }
    // The parsed document served only to find the picture; the other overload reads the atlas
    // itself and registers the frames.
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return false;
    std::string path = ResourceResolver::fullPath(plist);
    if (mFramesOfFile.count(path)) return true;
    AtlasDocument doc;
    if (!readAtlas(path, doc)) return false;
    // The picture must hold every frame, or drawing would sample outside it.
    for (const AtlasFrame& f : doc.frames) {
        // The atlas gives upright sizes, so a rotated 30x50 frame takes up 50x30 in the picture.
        int w = f.rotated ? f.height : f.width;
        int h = f.rotated ? f.width : f.height;
        // Touching the edge is allowed: x 480 plus width 32 fits a picture 512 wide. All frames
        // are checked before the first is registered, so a rejected atlas leaves both maps
        // unchanged.
        if (f.x + w > texture->getPixelsWide() || f.y + h > texture->getPixelsHigh()) {
            log::error(kTag, "atlas '%s': frame '%s' lies outside its %dx%d picture", plist.c_str(),
                       f.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            return false;
        }
    }
    // Creates the record even when the atlas has no frames, so an empty atlas also counts as
    // loaded.
    std::set<std::string>& names = mFramesOfFile[path];
    for (const AtlasFrame& f : doc.frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture,
                                Rect(static_cast<float>(f.x), static_cast<float>(f.y),
                                     static_cast<float>(f.width), static_cast<float>(f.height)),
                                f.rotated, Point(f.offsetX, f.offsetY),
                                Size(static_cast<float>(f.sourceWidth), static_cast<float>(f.sourceHeight)));
        addSpriteFrame(frame, f.name);
        names.insert(f.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A name already in use now leads to the new frame.
    mFrames[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = mFrames.find(name);
    return it == mFrames.end() ? nullptr : it->second.get();
}

// Registered frames win over files on disk; an unknown name is then tried as a picture path.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    if (name.empty()) return nullptr;
    // A loose picture of that name serves as a frame of its own.
    std::string path = ResourceResolver::fullPath(name);
    if (!isFile(path)) return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                                           static_cast<float>(texture->getPixelsHigh())));
    // Stored under the name that was asked for, so the next lookup finds it without touching the
    // file system.
    addSpriteFrame(frame, name);
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = mFrames.find(name);
    if (it == mFrames.end()) return;
    mFrames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = mFramesOfFile.find(ResourceResolver::fullPath(plist));
    if (it == mFramesOfFile.end()) return;
    // Walking the set is safe against the removals, which change mFrames alone; the file's record
    // goes last because the loop reads it.
    for (const std::string& name : it->second)
        removeSpriteFrameByName(name);
    mFramesOfFile.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> removed;
    for (auto it = mFrames.begin(); it != mFrames.end();) {
        // A count of 1 means the cache holds the last reference, so nobody else is using the
        // frame.
        if (it->second->getReferenceCount() == 1) {
            removed.push_back(it->first);
            it = mFrames.erase(it);
        } else {
            ++it;
        }
    }
    // A file whose frames are partly gone must load again when asked for.
    for (auto it = mFramesOfFile.begin(); it != mFramesOfFile.end();) {
        bool touched = false;
        for (const std::string& name : removed)
            if (it->second.count(name)) touched = true;
        // If an atlas supplied "a" and "b" and only "b" was unused, its record is dropped while
        // "a" stays; the next load creates both frames again and replaces "a" in the map.
        it = touched ? mFramesOfFile.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    mFrames.clear();
    // Cleared along with the frames so that every atlas can be loaded again.
    mFramesOfFile.clear();
}

}  // namespace engine
