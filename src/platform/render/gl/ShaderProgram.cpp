/*
 * Builds a GL program from two shader sources and sets its uniforms through a cache of locations.
 * Any failure on the way leaves the program handle at 0, which is what Valid tests, and puts the
 * driver's log in the caller's string. The setters write to whichever program is in use, so Use
 * has to come before Set.
 */
#include "platform/render/gl/ShaderProgram.h"

#include "platform/render/gl/GlFeatures.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace {
// Returns a shader the caller must delete, or 0 with `error` filled in. The source first passes
// through GlFeatures, which is told whether the context is a desktop one.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const std::string text = GlFeatures::ShaderSource(source, GlFeatures::OfCurrentContext().desktop);
    const char* start = text.c_str();
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the log still reads as an empty string when the driver reports
    // a length of 0.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}
} // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader lives on with its compiled form until detached,
    // however early it is deleted; the linked program needs neither.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return;
    }
    // Stored only once the link has succeeded, so a handle other than 0 stands for a usable
    // program.
    program_ = program;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// Does nothing where the call is not available. Programs already linked go on working.
void ShaderProgram::ReleaseCompiler() {
    // Core since 4.1; a 3.3 context may lack it.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

// Locations are fixed once a program is linked, so a cached one stays right for this object's
// life. A name the program doesn't use gives -1, which is cached as well; GL ignores a uniform set
// at -1, so setting such a name has no effect.
int ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
    return loc;
}

// Serves samplers too, where the value is the texture unit.
void ShaderProgram::Set(const char* name, int v) {
    glUniform1i(Location(name), v);
}
void ShaderProgram::Set(const char* name, float v) {
    glUniform1f(Location(name), v);
}
void ShaderProgram::Set(const char* name, const Vec2& v) {
    glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const Vec3& v) {
    glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const glm::vec4& v) {
    glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void ShaderProgram::Set(const char* name, const glm::ivec2& v) {
    glUniform2i(Location(name), v.x, v.y);
}
// No transpose is asked for, since glm stores matrices by column as GL expects.
void ShaderProgram::Set(const char* name, const Mat4& v) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
