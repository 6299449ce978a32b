#pragma once
// Registers the toolkit's layout classes: "TamoScrollView", "TamoClipLayer", "TamoClipNode" and
// "TamoMaskSprite". Call once at start-up, with the registry the layouts are read with.

namespace engine {
class NodeLoaderLibrary;
}

class TamoLoaders {
  public:
    TamoLoaders() = delete;
    // Null registers with the shared registry.
    static void registerAll(engine::NodeLoaderLibrary* library = nullptr);
};
