#include "shell/RegisterNodeLoader.h"

#include "engine/layout/LayoutReader.h"

using engine::LayoutClass;

RegisterNodeLoader* RegisterNodeLoader::Inst() {
    static RegisterNodeLoader* instance = [] {
        auto* created = new RegisterNodeLoader();
        created->Register();
        return created;
    }();
    return instance;
}

RegisterNodeLoader::RegisterNodeLoader() : mLibrary(engine::NodeLoaderLibrary::getInstance()) {}

engine::Node* RegisterNodeLoader::loadNodeFromLayout(const char* file) {
    if (!file) return nullptr;
    engine::LayoutReader reader(mLibrary);
    return reader.readNodeGraphFromFile(file, nullptr);
}

void RegisterNodeLoader::Register() {
    // One line per layout-bound class, added with the class itself.
}
