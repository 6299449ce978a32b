#pragma once
// A linked GL ES 2.0 shader program. The program keeps its sources so that `reload` can build
// it again after the GL context was lost.
//
// Vertex attributes are bound to fixed slots before linking, so every program takes the same
// vertex layout: position (slot 0), colour (slot 1), texture coordinates (slot 2). Uniforms the
// engine sets: "u_MVPMatrix" (mat4), "u_texture" (sampler, unit 0), "u_alphaValue" (float,
// alpha-test programs only).

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
  public:
    enum Attribute { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoords = 2, kAttribTexCoords2 = 3 };

    // The names of the built-in programs in the shader cache.
    static const char* const kPositionTextureColor;
    static const char* const kPositionTextureColorAlphaTest;
    static const char* const kPositionColor;
    // A picture over an opaque one in one pass: "u_texture" (unit 0) at "a_texCoord" under
    // "u_texture2" (unit 1) at "a_texCoord2" tinted by "a_color", as premultiplied blending
    // would put the second over the first.
    static const char* const kCrossFade;

    // Answers an autoreleased program, or null with the compiler's log written to the log.
    static GLProgram* createWithSources(const std::string& vertex, const std::string& fragment);

    // Compiles and links again from the kept sources (after a context loss).
    bool reload();

    void use() const;
    unsigned int getProgram() const { return mProgram; }
    int getUniformLocation(const char* name) const;

    // Set uniforms on this program (it becomes the current program); a value the program
    // already holds is not sent again.
    void setUniformMVP(const float matrix[16]) const;
    void setUniformAlphaValue(float value) const;
    bool hasAlphaTest() const { return mAlphaValueLocation >= 0; }

    ~GLProgram() override;

  private:
    GLProgram() = default;
    bool build();

    std::string mVertexSource;
    std::string mFragmentSource;
    unsigned int mProgram = 0;
    int mMVPLocation = -1;
    int mAlphaValueLocation = -1;
    mutable float mMVP[16] = {};
    mutable bool mMVPSet = false;
    mutable float mAlphaValue = 0.0f;
    mutable bool mAlphaValueSet = false;
};

}  // namespace engine
