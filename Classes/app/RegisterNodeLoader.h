#pragma once
// The one place where the game's layout-bound classes are registered with the engine's loader
// registry, and the usual way to load a layout file into a node tree.

#include "engine/layout/LayoutDocument.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace engine {
class Node;
}

class RegisterNodeLoader {
  public:
    // The process-wide instance; the first call creates it and registers every class.
    static RegisterNodeLoader* Inst();

    // The shared loader registry, for code that builds its own layout reader.
    engine::NodeLoaderLibrary* getNodeLoaderLibrary() { return mLibrary; }

    // Reads a layout file with no owner and no fallback assigner, resolver or listener. The root
    // is held only by the release pool: attach it or retain it in the same frame. Null when the
    // file cannot be read.
    engine::Node* loadNodeFromLayout(const char* file);

    // Registers one loader per game class name. Layer classes use the layer loader so that the
    // layer properties in their layouts apply; the others the plain node loader.
    void Register();

    // Registers one class whose `T::create()` builds it.
    template <class T>
    void registerClass(const char* className, engine::LayoutClass baseClass) {
        mLibrary->registerClass<T>(className, baseClass);
    }

  private:
    RegisterNodeLoader();

    engine::NodeLoaderLibrary* mLibrary;  // the engine's shared registry; not owned
};
