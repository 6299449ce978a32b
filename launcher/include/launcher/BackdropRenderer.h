#pragma once
// The GL renderer with a backdrop: something drawn into every frame after it is cleared and
// before the scene, so the game's screen lies over it. The launcher draws a playing movie there,
// so a screen's own buttons (the intro's skip arrow) stay visible over the movie.

#include <functional>
#include <utility>

#include "engine/render/GLRenderer.h"

namespace launcher {

class BackdropRenderer : public engine::GLRenderer {
  public:
    using Backdrop = std::function<void(engine::GLRenderer&)>;

    void setBackdrop(Backdrop backdrop) { mBackdrop = std::move(backdrop); }

    void beginFrame() override {
        engine::GLRenderer::beginFrame();
        if (mBackdrop) mBackdrop(*this);
    }

  private:
    Backdrop mBackdrop;
};

}  // namespace launcher
