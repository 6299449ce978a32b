/*
 * Holds the sources of the built-in shaders and hands out programs by name. getProgram() looks in
 * mPrograms first and compiles a built-in through makeBuiltIn() only when it is first asked for,
 * then stores it with addProgram(). Programs added from outside share that map, so
 * reloadDefaultShaders() and purge() affect them too.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Services.h"
#include "engine/render/GLProgram.h"

namespace engine {

namespace {

// The varyings must match the fragment shaders by name and type, or the program does not link.
// Both kTextureFragment and kAlphaTestFragment are paired with this one.
const char* kTextureVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES gives floats in a fragment shader no default precision, so the `precision` line is
// required here and in the fragment shaders below.
const char* kTextureFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Tests the texture's alpha before the vertex colour is applied, so fading by vertex colour does
// not change which pixels are dropped. Equal counts as dropped: a limit of 0 removes just the
// fully transparent ones.
const char* kAlphaTestFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alphaValue) discard;
    gl_FragColor = v_color * texColor;
}
)";

// Carries two sets of texture coordinates, since the two pictures may lie in different places of
// their textures.
const char* kCrossFadeVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec2 a_texCoord2;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_texCoord2 = a_texCoord2;
}
)";

// The vertex colour fades only the second picture. Where `over` has alpha 0.25, a first-picture
// channel of 0.8 adds 0.8 * 0.75 = 0.6.
const char* kCrossFadeFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
uniform sampler2D u_texture;
uniform sampler2D u_texture2;
// Premultiplied "over", as blending would put the second picture on the first. Blending rounds
// the first picture to 8 bits before it mixes; this does not, which moves a channel a step or
// two here and there. Doing the rounding here costs the rasteriser more than the second pass.
void main() {
    vec4 under = texture2D(u_texture, v_texCoord);
    vec4 over = v_color * texture2D(u_texture2, v_texCoord2);
    gl_FragColor = over + under * (1.0 - over.a);
}
)";

// For plain coloured shapes: it takes no texture coordinates, and its fragment shader samples no
// texture.
const char* kColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

}  // namespace

// Torn down with the engine's services, while the GL context is current (engine/base/Services.h).
ShaderCache* ShaderCache::getInstance() {
    return static_cast<ShaderCache*>(Services::reach(
        Service::Shaders, []() -> void* { return new ShaderCache(); },
        [](void* p) { delete static_cast<ShaderCache*>(p); }));
}

GLProgram* ShaderCache::makeBuiltIn(const std::string& name) {
    // A new built-in needs a branch here; a name that matches none gives null.
    if (name == GLProgram::kPositionTextureColor)
        return GLProgram::createWithSources(kTextureVertex, kTextureFragment);
    if (name == GLProgram::kPositionTextureColorAlphaTest)
        return GLProgram::createWithSources(kTextureVertex, kAlphaTestFragment);
    if (name == GLProgram::kPositionColor) return GLProgram::createWithSources(kColorVertex, kColorFragment);
    if (name == GLProgram::kCrossFade)
        return GLProgram::createWithSources(kCrossFadeVertex, kCrossFadeFragment);
    return nullptr;
}

GLProgram* ShaderCache::getProgram(const std::string& name) {
    auto it = mPrograms.find(name);
    // A program added under a built-in's name is found here, so it is used in place of the
    // built-in.
    if (it != mPrograms.end()) return it->second;
    GLProgram* program = makeBuiltIn(name);
    // Null is not stored, so a later request for the same name tries again and logs again.
    if (!program) {
        log::error("ShaderCache", "no shader program named '%s'", name.c_str());
        return nullptr;
    }
    addProgram(program, name);
    return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& name) {
    if (!program) return;
    // Replaces any program already held under this name.
    mPrograms[name] = program;
}

void ShaderCache::reloadDefaultShaders() {
    for (auto& entry : mPrograms) {
        // Rebuilds the same GLProgram objects rather than making new ones. One that fails is
        // logged and stays in the map, and the rest are still rebuilt.
        if (!entry.second->reload()) log::error("ShaderCache", "cannot rebuild '%s'", entry.first.c_str());
    }
}

void ShaderCache::purge() {
    // Built-ins are compiled again at the next getProgram(); other programs have to be added
    // again.
    mPrograms.clear();
}

}  // namespace engine
