/*
 * Builds a GL program from a vertex and a fragment source and sets its uniforms. build compiles,
 * links and looks up the uniforms; reload runs it again from the kept sources when the context was
 * lost. Programs are bound through GLStateCache, so its record agrees with GL, and the setters
 * skip a value that is already set. A GL context must be current for this work, the destructor's
 * deletion included.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"

namespace engine {

const char* const GLProgram::kPositionTextureColor = "PositionTextureColor";
const char* const GLProgram::kPositionTextureColorAlphaTest = "PositionTextureColorAlphaTest";
const char* const GLProgram::kPositionColor = "PositionColor";
const char* const GLProgram::kCrossFade = "CrossFade";

namespace {
const char* kTag = "GLProgram";

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, zero-filled, so the log line gets a terminated string even when the
        // driver reports no text.
        std::vector<char> info(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
        log::error(kTag, "%s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   info.data());
        glDeleteShader(shader);
        // GL never uses 0 as a shader name, so build can read it as failure.
        return 0;
    }
    return shader;
}
}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertex, const std::string& fragment) {
    GLProgram* program = new GLProgram();
    program->mVertexSource = vertex;
    program->mFragmentSource = fragment;
    return finishCreate(program, program->build());
}

bool GLProgram::build() {
    GLuint vs = compile(GL_VERTEX_SHADER, mVertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, mFragmentSource);
    // Both shaders have been compiled by now, so the log shows the errors of both; the one that
    // did compile must still be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at linking, so they are bound before it. Fixed slots let
    // GLRenderer set up its vertex arrays without asking which program is in use.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoords, "a_texCoord");
    glBindAttribLocation(program, kAttribTexCoords2, "a_texCoord2");
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {0};
        glGetProgramInfoLog(program, sizeof(info) - 1, nullptr, info);
        log::error(kTag, "program does not link: %s", info);
        glDeleteProgram(program);
        return false;
    }
    // Stored only after a successful link, so a failed build leaves no half-made program behind.
    mProgram = program;
    // A new program has its uniforms at their defaults, whatever was set on the old one.
    mMVPSet = mAlphaValueSet = false;
    mMVPLocation = glGetUniformLocation(program, "u_MVPMatrix");
    mAlphaValueLocation = glGetUniformLocation(program, "u_alphaValue");
    GLint sampler = glGetUniformLocation(program, "u_texture");
    // A location of -1 means the linked program has no such uniform. glUniform1i acts on the
    // program in use, hence the bind first. The samplers read texture units 0 and 1, the units
    // GLRenderer binds for a cross-fade.
    if (sampler >= 0) {
        GLStateCache::getInstance()->useProgram(program);
        glUniform1i(sampler, 0);
    }
    GLint second = glGetUniformLocation(program, "u_texture2");
    if (second >= 0) {
        GLStateCache::getInstance()->useProgram(program);
        glUniform1i(second, 1);
    }
    return true;
}

bool GLProgram::reload() {
    // The old name belongs to a context that may be gone; deleting it on a live context is
    // harmless, and the cache must not think it is still bound.
    if (mProgram) {
        GLStateCache::getInstance()->deleteProgram(mProgram);
        glDeleteProgram(mProgram);
        // Cleared so that, if build fails, the destructor does not delete the old name again.
        mProgram = 0;
    }
    return build();
}

GLProgram::~GLProgram() {
    if (mProgram) {
        GLStateCache::getInstance()->deleteProgram(mProgram);
        glDeleteProgram(mProgram);
    }
}

void GLProgram::use() const {
    GLStateCache::getInstance()->useProgram(mProgram);
}

int GLProgram::getUniformLocation(const char* name) const {
    return glGetUniformLocation(mProgram, name);
}

void GLProgram::setUniformMVP(const float matrix[16]) const {
    // Binds even when the matrix is unchanged or absent: GLRenderer draws right after this call
    // and relies on it to select the program.
    use();
    if (mMVPLocation < 0) return;
    // The flag covers the first call after a build, when mMVP does not yet describe this program.
    const bool same = mMVPSet && std::memcmp(mMVP, matrix, sizeof mMVP) == 0;
    GLStateCache::getInstance()->countCall(!same);
    if (same) return;
    std::memcpy(mMVP, matrix, sizeof mMVP);
    mMVPSet = true;
    glUniformMatrix4fv(mMVPLocation, 1, GL_FALSE, matrix);
}

void GLProgram::setUniformAlphaValue(float value) const {
    use();
    if (mAlphaValueLocation < 0) return;
    // As with the matrix, the stored value counts only once it has been set on the current
    // program.
    const bool same = mAlphaValueSet && mAlphaValue == value;
    GLStateCache::getInstance()->countCall(!same);
    if (same) return;
    mAlphaValue = value;
    mAlphaValueSet = true;
    glUniform1f(mAlphaValueLocation, value);
}

}  // namespace engine
