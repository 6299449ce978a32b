#include "engine/render/GLStateCache.h"

#include <GLES2/gl2.h>

namespace engine {

GLStateCache* GLStateCache::getInstance() {
    static GLStateCache instance;
    return &instance;
}

void GLStateCache::useProgram(unsigned int program) {
    if (mValid && program == mProgram) return;
    mProgram = program;
    glUseProgram(program);
}

void GLStateCache::bindTexture2D(unsigned int texture) {
    if (mValid && texture == mTexture) return;
    mTexture = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(unsigned int texture) {
    if (texture == mTexture) mTexture = 0;
}

void GLStateCache::deleteProgram(unsigned int program) {
    if (program == mProgram) mProgram = 0;
}

void GLStateCache::blendFunc(const BlendFunc& blend) {
    bool enable = !(blend.src == GL_ONE && blend.dst == GL_ZERO);
    if (!mValid || enable != mBlendEnabled) {
        if (enable)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        mBlendEnabled = enable;
    }
    if (enable && (!mValid || blend != mBlend)) glBlendFunc(blend.src, blend.dst);
    mBlend = blend;
}

void GLStateCache::setStencilEnabled(bool enabled) {
    if (enabled)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    mStencil.enabled = enabled;
}

void GLStateCache::setStencilWriteMask(unsigned int mask) {
    glStencilMask(mask);
    mStencil.writeMask = mask;
}

void GLStateCache::setStencilFunc(unsigned int func, int ref, unsigned int mask) {
    glStencilFunc(func, ref, mask);
    mStencil.func = func;
    mStencil.ref = ref;
    mStencil.valueMask = mask;
}

void GLStateCache::setStencilOp(unsigned int fail, unsigned int depthFail, unsigned int pass) {
    glStencilOp(fail, depthFail, pass);
    mStencil.failOp = fail;
    mStencil.depthFailOp = depthFail;
    mStencil.passOp = pass;
}

void GLStateCache::setDepthWriteMask(bool write) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    mStencil.depthWriteMask = write;
}

void GLStateCache::setStencilState(const StencilState& state) {
    setStencilEnabled(state.enabled);
    setStencilWriteMask(state.writeMask);
    setStencilFunc(state.func, state.ref, state.valueMask);
    setStencilOp(state.failOp, state.depthFailOp, state.passOp);
    setDepthWriteMask(state.depthWriteMask);
}

void GLStateCache::setScissorEnabled(bool enabled) {
    if (mValid && enabled == mScissorEnabled) return;
    if (enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    mScissorEnabled = enabled;
}

void GLStateCache::setScissorBox(const ScissorBox& box) {
    glScissor(box.x, box.y, box.width, box.height);
    mScissorBox = box;
}

void GLStateCache::invalidate() {
    mValid = false;
    mProgram = 0;
    mTexture = 0;
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    blendFunc(BlendFunc::kAlphaPremultiplied);
    setScissorEnabled(false);
    setStencilState(StencilState());
    glClearStencil(0);
    mValid = true;
}

}  // namespace engine
