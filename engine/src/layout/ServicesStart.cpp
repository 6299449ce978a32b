// The engine's services made at start-up, in the order of their list (engine/base/Services.h).
// It lives with the layout reader, the engine's top library, because it names them all.

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Services.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelBMFont.h"

namespace engine {

void Services::start() {
    FileUtils::getInstance();
    PoolManager::getInstance();
    NotificationCenter::getInstance();
    GLStateCache::getInstance();
    ShaderCache::getInstance();
    TextureCache::getInstance();
    SpriteFrameCache::getInstance();
    LabelBMFont::purgeCachedData();  // makes the (empty) table of bitmap fonts
    NodeLoaderLibrary::getInstance();
    LayoutDocumentCache::getInstance();
    AudioEngine::getInstance();
    Director::getInstance();
}

}  // namespace engine
