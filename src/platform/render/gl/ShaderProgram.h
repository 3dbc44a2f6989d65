#pragma once
// A linked GLSL program with its uniforms looked up by name once.
#include "platform/core/Math.h"

#include <string>
#include <unordered_map>

class ShaderProgram {
  public:
    // Compiles and links; on failure the program is empty and `error` says why.
    ShaderProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Valid() const { return program_ != 0; }
    // Lets the driver drop what its compiler keeps between compiles (Mesa
    // keeps its GLSL built-in library, ~6 MB); a later compile builds it
    // again. Call once the programs of the moment are made.
    static void ReleaseCompiler();
    void Use() const;
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const Vec2& v);
    void Set(const char* name, const Vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::ivec2& v);
    void Set(const char* name, const Mat4& v);

  private:
    int Location(const char* name);
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};
