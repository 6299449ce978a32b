#include "shell/RegisterNodeLoader.h"

#include <string>

#include "engine/layout/LayoutReader.h"
#include "engine/layout/TimelineManager.h"
#include "shell/TamoSoundManager.h"

using engine::LayoutClass;

RegisterNodeLoader* RegisterNodeLoader::Inst() {
    static RegisterNodeLoader* instance = [] {
        auto* created = new RegisterNodeLoader();
        created->Register();
        return created;
    }();
    return instance;
}

RegisterNodeLoader::RegisterNodeLoader() : mLibrary(engine::NodeLoaderLibrary::getInstance()) {
    // Sound keyframes of the game's timelines take the game's effect path (which prefers an
    // ".ogg" beside the named file), not the engine's default.
    engine::TimelineManager::SoundHooks hooks;
    hooks.preload = [](const std::string& file) { TamoSoundManager::preloadEffect(file); };
    hooks.play = [](const engine::TimelineSoundKey& key) { TamoSoundManager::playEffect(key.file); };
    engine::TimelineManager::setSoundHooks(hooks);
}

engine::Node* RegisterNodeLoader::loadNodeFromLayout(const char* file) {
    if (!file) return nullptr;
    engine::LayoutReader reader(mLibrary);
    return reader.readNodeGraphFromFile(file, nullptr);
}

void RegisterNodeLoader::Register() {
    // One line per layout-bound class, added with the class itself.
}
