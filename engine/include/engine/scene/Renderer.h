#pragma once
// The drawing seam between the scene graph and whatever draws it.
//
// The director hands a renderer to the running scene once per frame: `beginFrame`, then the
// scene's `visit`, then `endFrame`. Drawing nodes (sprites, labels, colour layers, clipping
// nodes) override `Node::draw` or `Node::visit` and talk to their renderer through the concrete
// class they know. The core engine itself only ever needs to fill a rectangle with a colour
// (the fade of a scene transition). With no renderer set, the director does not draw at all.

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // Fills `rect` (in the space of `nodeToWorld`, world space being design points) with a
    // colour; alpha blends over what is already drawn.
    virtual void fillRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) = 0;
};

}  // namespace engine
