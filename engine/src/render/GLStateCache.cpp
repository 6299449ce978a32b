/*
 * Keeps a record of the GL state that has been set and skips calls that would only set it again.
 * The setters compare the wanted value with the recorded one and pass the result to pass(), whose
 * answer decides whether GL is called. The record holds only while changes to this state go
 * through here, so deleting a texture, program or buffer has to be reported as well. invalidate()
 * brings GL and the record back to the same known values.
 */
#include "engine/render/GLStateCache.h"

#include <GLES2/gl2.h>

#include "engine/base/Services.h"

namespace engine {

GLStateCache* GLStateCache::getInstance() {
    // Services is given both how to make the cache and how to delete it; the two casts must name
    // the same type, as the pointer travels as void*.
    return static_cast<GLStateCache*>(Services::reach(
        Service::GLState, []() -> void* { return new GLStateCache(); },
        [](void* p) { delete static_cast<GLStateCache*>(p); }));
}

void GLStateCache::useProgram(unsigned int program) {
    if (!pass(program == mProgram)) return;
    mProgram = program;
    glUseProgram(program);
}

void GLStateCache::activeTexture(unsigned int unit) {
    // `unit` is the GL enum (GL_TEXTURE0 and up), not a count from 0.
    if (!pass(unit == mActiveTexture)) return;
    mActiveTexture = unit;
    glActiveTexture(unit);
}

void GLStateCache::bindTexture2D(unsigned int texture, unsigned int unit) {
    // Here `unit` does count from 0, so 1 becomes GL_TEXTURE0 + 1 below. A unit without a slot in
    // mTexture is ignored.
    if (unit >= kTextureUnits) return;
    // Active as well as bound: callers go on to upload to or set up the bound texture.
    activeTexture(GL_TEXTURE0 + unit);
    if (!pass(texture == mTexture[unit])) return;
    mTexture[unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(unsigned int texture) {
    // Makes no GL call. GL may give a deleted name to a new texture, and a stale record would make
    // that one look bound already.
    for (unsigned int& bound : mTexture)
        if (bound == texture) bound = 0;
}

void GLStateCache::deleteProgram(unsigned int program) {
    if (program == mProgram) mProgram = 0;
}

void GLStateCache::deleteBuffer(unsigned int buffer) {
    if (buffer == mArrayBuffer) mArrayBuffer = 0;
    if (buffer == mElementBuffer) mElementBuffer = 0;
    // Pointers into the buffer are forgotten too, or a new buffer with the same name and layout
    // would match the old record and its pointer might not be sent.
    for (AttribPointer& attrib : mAttrib)
        if (attrib.buffer == buffer) attrib = AttribPointer();
}

void GLStateCache::blendFunc(const BlendFunc& blend) {
    // Source times one plus destination times zero simply replaces the destination, so that pair
    // turns blending off.
    bool enable = !(blend.src == GL_ONE && blend.dst == GL_ZERO);
    if (pass(enable == mBlendEnabled)) {
        if (enable)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        mBlendEnabled = enable;
    }
    // glBlendFunc is not called while blending is off, so mBlend must keep the pair that GL last
    // received.
    if (!enable) return;
    if (pass(blend == mBlend)) glBlendFunc(blend.src, blend.dst);
    mBlend = blend;
}

void GLStateCache::bindArrayBuffer(unsigned int buffer) {
    if (!pass(buffer == mArrayBuffer)) return;
    mArrayBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GLStateCache::bindElementArrayBuffer(unsigned int buffer) {
    if (!pass(buffer == mElementBuffer)) return;
    mElementBuffer = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

void GLStateCache::setVertexAttribEnabled(unsigned int index, bool enabled) {
    // The range test comes first because the comparison after it reads the array.
    if (index >= kAttribSlots || !pass(mAttribEnabled[index] == enabled)) return;
    mAttribEnabled[index] = enabled;
    if (enabled)
        glEnableVertexAttribArray(index);
    else
        glDisableVertexAttribArray(index);
}

void GLStateCache::vertexAttribPointer(unsigned int index, int size, unsigned int type, bool normalized,
                                       int stride, std::uintptr_t offset) {
    // GL ties an attribute to the array buffer bound at the time of the call, so that buffer is
    // part of the comparison, and bindArrayBuffer() has to be called first.
    AttribPointer wanted{mArrayBuffer, size, type, normalized, stride, offset};
    if (index >= kAttribSlots || !pass(mAttrib[index] == wanted)) return;
    mAttrib[index] = wanted;
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

void GLStateCache::setStencilEnabled(bool enabled) {
    if (!pass(enabled == mStencil.enabled)) return;
    if (enabled)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    mStencil.enabled = enabled;
}

void GLStateCache::setStencilWriteMask(unsigned int mask) {
    if (!pass(mask == mStencil.writeMask)) return;
    glStencilMask(mask);
    mStencil.writeMask = mask;
}

void GLStateCache::setStencilFunc(unsigned int func, int ref, unsigned int mask) {
    // One GL call carries all three values, so a change in one sends them all.
    if (!pass(func == mStencil.func && ref == mStencil.ref && mask == mStencil.valueMask)) return;
    glStencilFunc(func, ref, mask);
    mStencil.func = func;
    mStencil.ref = ref;
    mStencil.valueMask = mask;
}

void GLStateCache::setStencilOp(unsigned int fail, unsigned int depthFail, unsigned int passOp) {
    if (!pass(fail == mStencil.failOp && depthFail == mStencil.depthFailOp && passOp == mStencil.passOp))
        return;
    glStencilOp(fail, depthFail, passOp);
    mStencil.failOp = fail;
    mStencil.depthFailOp = depthFail;
    mStencil.passOp = passOp;
}

void GLStateCache::setDepthWriteMask(bool write) {
    if (!pass(write == mStencil.depthWriteMask)) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    mStencil.depthWriteMask = write;
}

void GLStateCache::setStencilState(const StencilState& state) {
    // Each part is compared on its own, so going between two states that differ only in `ref`
    // needs just the glStencilFunc call.
    setStencilEnabled(state.enabled);
    setStencilWriteMask(state.writeMask);
    setStencilFunc(state.func, state.ref, state.valueMask);
    setStencilOp(state.failOp, state.depthFailOp, state.passOp);
    setDepthWriteMask(state.depthWriteMask);
}

void GLStateCache::setScissorEnabled(bool enabled) {
    if (!pass(enabled == mScissorEnabled)) return;
    if (enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    mScissorEnabled = enabled;
}

void GLStateCache::setScissorBox(const ScissorBox& box) {
    if (!pass(box == mScissorBox)) return;
    glScissor(box.x, box.y, box.width, box.height);
    mScissorBox = box;
}

void GLStateCache::invalidate() {
    // Stays false until every value below is set; a return added in between would leave it so.
    mValid = false;
    // Depth test and culling have no record here, so they are switched directly.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    useProgram(0);
    // Unit 0 comes last so that it is the active unit afterwards.
    bindTexture2D(0, 1);
    bindTexture2D(0, 0);
    bindArrayBuffer(0);
    bindElementArrayBuffer(0);
    for (unsigned int i = 0; i < kAttribSlots; ++i) {
        setVertexAttribEnabled(i, false);
        // No GL pointer is set here; the record just stops claiming the one set before.
        mAttrib[i] = AttribPointer();
    }
    blendFunc(BlendFunc::kAlphaPremultiplied);
    setScissorEnabled(false);
    setScissorBox(ScissorBox());
    setStencilState(StencilState());
    glClearStencil(0);
    mValid = true;
}

}  // namespace engine
