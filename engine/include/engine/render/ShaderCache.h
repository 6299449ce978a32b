#pragma once
// The built-in shader programs by name: position-texture-colour (sprites, labels), its
// alpha-test variant (fragments with alpha at or below "u_alphaValue" are discarded, so
// stencil masks can be cut from a picture), and position-colour (solid shapes, colour layers).
// Programs are made on first use once a GL context is current.

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"

namespace engine {

class ShaderCache {
  public:
    static ShaderCache* getInstance();

    // Answers the program (the cache keeps it), or null when the name is unknown or the
    // program does not build.
    GLProgram* getProgram(const std::string& name);
    // Adds or replaces a program under a name; the cache retains it.
    void addProgram(GLProgram* program, const std::string& name);

    // Rebuilds every program after the GL context was re-created.
    void reloadDefaultShaders();
    // Drops every program (the context is going away).
    void purge();

  private:
    ShaderCache() = default;
    GLProgram* makeBuiltIn(const std::string& name);

    std::map<std::string, RefPtr<GLProgram>> mPrograms;
};

}  // namespace engine
