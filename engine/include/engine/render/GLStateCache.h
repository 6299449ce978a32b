#pragma once
// The GL state the engine changes most, remembered so that redundant calls are skipped and so
// that the stencil and scissor state can be queried without asking the driver. Everything that
// draws goes through here; after a context loss call `invalidate` so nothing stale is assumed.

#include "engine/render/BlendFunc.h"

namespace engine {

struct StencilState {
    bool enabled = false;
    unsigned int writeMask = 0xFF;
    unsigned int func = 0x0207;  // GL_ALWAYS
    int ref = 0;
    unsigned int valueMask = 0xFF;
    unsigned int failOp = 0x1E00;  // GL_KEEP
    unsigned int depthFailOp = 0x1E00;
    unsigned int passOp = 0x1E00;
    bool depthWriteMask = true;
};

struct ScissorBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScissorBox& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class GLStateCache {
  public:
    static GLStateCache* getInstance();

    void useProgram(unsigned int program);
    void bindTexture2D(unsigned int texture);
    // Forget a deleted object so a new one with the same name is bound again.
    void deleteTexture(unsigned int texture);
    void deleteProgram(unsigned int program);
    // ONE, ZERO switches blending off.
    void blendFunc(const BlendFunc& blend);
    BlendFunc getBlendFunc() const { return mBlend; }

    void setStencilEnabled(bool enabled);
    void setStencilWriteMask(unsigned int mask);
    void setStencilFunc(unsigned int func, int ref, unsigned int mask);
    void setStencilOp(unsigned int fail, unsigned int depthFail, unsigned int pass);
    void setDepthWriteMask(bool write);
    const StencilState& getStencilState() const { return mStencil; }
    // Restores a state read earlier with getStencilState.
    void setStencilState(const StencilState& state);

    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const { return mScissorEnabled; }
    // In framebuffer pixels.
    void setScissorBox(const ScissorBox& box);
    const ScissorBox& getScissorBox() const { return mScissorBox; }

    // Forgets everything and sets the engine's defaults on the current context.
    void invalidate();

  private:
    GLStateCache() = default;

    unsigned int mProgram = 0;
    unsigned int mTexture = 0;
    BlendFunc mBlend = BlendFunc::kDisable;
    bool mBlendEnabled = false;
    StencilState mStencil;
    bool mScissorEnabled = false;
    ScissorBox mScissorBox;
    bool mValid = false;
};

}  // namespace engine
