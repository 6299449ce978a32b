#pragma once
// The GL state the engine changes, remembered so that a call setting a value that is already
// current never reaches the driver, and so that the stencil and scissor state can be queried
// without asking the driver. Everything that draws goes through here; after a context loss call
// `invalidate` so nothing stale is assumed.
//
// The cache counts the state calls asked of it and those it passed on to the driver, so the
// cost of a frame's state changes can be read like its draw calls.

#include <cstdint>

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
    void activeTexture(unsigned int unit);  // GL_TEXTURE0 + n
    // Binds on texture unit `unit` (0 or 1); the engine's programs sample unit 0, the
    // cross-fade also unit 1.
    void bindTexture2D(unsigned int texture, unsigned int unit = 0);
    // Forget a deleted object so a new one with the same name is bound again.
    void deleteTexture(unsigned int texture);
    void deleteProgram(unsigned int program);
    void deleteBuffer(unsigned int buffer);
    // ONE, ZERO switches blending off.
    void blendFunc(const BlendFunc& blend);
    BlendFunc getBlendFunc() const { return mBlend; }

    void bindArrayBuffer(unsigned int buffer);
    void bindElementArrayBuffer(unsigned int buffer);
    void setVertexAttribEnabled(unsigned int index, bool enabled);
    // Points `index` at `offset` bytes into the array buffer bound now.
    void vertexAttribPointer(unsigned int index, int size, unsigned int type, bool normalized, int stride,
                             std::uintptr_t offset);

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

    // A state call made elsewhere that no cache can filter (uniforms are cached per program);
    // `issued` says whether it reached the driver.
    void countCall(bool issued) {
        ++mRequested;
        if (issued) ++mIssued;
    }
    // State calls asked of the cache, and those that reached the driver, since the start.
    std::uint64_t getStateCallsRequested() const { return mRequested; }
    std::uint64_t getStateCallsIssued() const { return mIssued; }

  private:
    GLStateCache() = default;
    // Counts one call asked for; true when it must reach the driver (`same`: the value is current).
    bool pass(bool same) {
        ++mRequested;
        if (mValid && same) return false;
        ++mIssued;
        return true;
    }

    struct AttribPointer {
        unsigned int buffer = 0;
        int size = 0;
        unsigned int type = 0;
        bool normalized = false;
        int stride = 0;
        std::uintptr_t offset = 0;
        bool operator==(const AttribPointer& o) const {
            return buffer == o.buffer && size == o.size && type == o.type && normalized == o.normalized &&
                   stride == o.stride && offset == o.offset;
        }
    };
    static constexpr unsigned int kAttribSlots = 8;

    unsigned int mProgram = 0;
    unsigned int mActiveTexture = 0x84C0;  // GL_TEXTURE0
    static constexpr unsigned int kTextureUnits = 2;
    unsigned int mTexture[kTextureUnits] = {};
    BlendFunc mBlend = BlendFunc::kDisable;
    bool mBlendEnabled = false;
    unsigned int mArrayBuffer = 0;
    unsigned int mElementBuffer = 0;
    bool mAttribEnabled[kAttribSlots] = {};
    AttribPointer mAttrib[kAttribSlots];
    StencilState mStencil;
    bool mScissorEnabled = false;
    ScissorBox mScissorBox;
    bool mValid = false;
    std::uint64_t mRequested = 0;
    std::uint64_t mIssued = 0;
};

}  // namespace engine
