#pragma once
// The offscreen pictures that mask sprites of one scene share, by size. The pool is kept on the
// running scene under "@sharedRenderTextureArray"; a picture is free while its user data is null
// (a mask sprite points it at itself while drawing into it).

#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

class TamoRenderTexturePool : public engine::Ref {
  public:
    static const char* const kUserObjectKey;  // "@sharedRenderTextureArray"

    // The pool of the scene, made and stored on first use; null without a scene.
    static TamoRenderTexturePool* forScene(engine::Node* scene);

    // The first free picture of exactly width × height, else a new one added to the pool; null
    // when none can be made.
    engine::RenderTexture* acquire(int width, int height);
    std::size_t size() const { return mTextures.size(); }

    ~TamoRenderTexturePool() override;

  private:
    TamoRenderTexturePool() = default;
    std::vector<engine::RenderTexture*> mTextures;  // retained
};
