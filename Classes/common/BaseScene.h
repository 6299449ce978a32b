#pragma once
// What a screen's engine scene holds: a layer that reads the screen's layout file (with itself
// as the owner) and keeps the layout's root, the screen's main layer, as its only child.

#include <string>

#include "engine/scene/Layer.h"

class BaseScene : public engine::Layer {
  public:
    // Reads the layout. Always succeeds: a file that yields nothing leaves the scene empty.
    bool init() override;

    // The layout's root (held as this scene's child, not separately retained); null before
    // init, when the file gave nothing, and after the scene left the stage.
    engine::Node* getBaseNode() const { return mBaseNode; }
    const std::string& getLayoutFile() const { return mLayoutFile; }

    // Leaving drops the base node and purges every texture no node uses any more.
    void onExit() override;

  protected:
    BaseScene() = default;

    std::string mLayoutFile;            // set by each screen's constructor
    engine::Node* mBaseNode = nullptr;  // not owned: the child list holds it
};
