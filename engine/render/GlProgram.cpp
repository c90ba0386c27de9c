/*
 * Turns kept vertex and fragment sources into a linked GL program on demand and remembers the
 * outcome. `_program` and `_failed` together tell pending, built and failed apart: Build() settles
 * a pending program once, and Abandon() or an assignment of new sources makes it pending again.
 * The GL name has one owner at a time and moves with the object.
 */
#include "engine/render/GlProgram.h"

#include <utility>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {

// The observer lives inside a function so that it exists from the first call on, whatever the
// order of static initialisation; it starts empty.
GlProgram::BuildObserver& Observer() {
    static GlProgram::BuildObserver observer;
    return observer;
}

// Returns a shader the caller must delete, or 0 after logging the driver's message, cut to what
// fits in the buffer.
GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        spdlog::error("Shader '{}' ({}) does not compile: {}", name,
                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : _name(std::move(name)),
      _vertex(std::move(vertexSource)),
      _fragment(std::move(fragmentSource)) {}

GlProgram::~GlProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : _name(std::move(other._name)),
      _vertex(std::move(other._vertex)),
      _fragment(std::move(other._fragment)),
      _program(std::exchange(other._program, 0)),
      _failed(other._failed) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_program != 0) {
            glDeleteProgram(_program);
        }
        _name = std::move(other._name);
        _vertex = std::move(other._vertex);
        _fragment = std::move(other._fragment);
        _program = std::exchange(other._program, 0);
        _failed = other._failed;
    }
    return *this;
}

void GlProgram::ObserveBuilds(BuildObserver observer) {
    Observer() = std::move(observer);
}

// The assignment deletes an earlier program and resets `_failed`, so new sources get a fresh try
// even after a failure.
bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    *this = GlProgram(name, vertexSource, fragmentSource);
    return Build();
}

bool GlProgram::Build() {
    if (_program != 0) {
        return true;
    }
    if (_failed || _vertex.empty()) {
        return false;
    }
    if (Observer()) {
        Observer()(_name.c_str(), _vertex.c_str(), _fragment.c_str());
    }
    // A program that does not build now never will with the same sources: it is not tried again.
    _failed = true;
    const GLuint vs = Compile(_name, GL_VERTEX_SHADER, _vertex);
    const GLuint fs = Compile(_name, GL_FRAGMENT_SHADER, _fragment);
    // Both stages are compiled before either result is checked, so one attempt logs the errors of
    // both. glDeleteShader ignores 0.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        spdlog::error("Shader program '{}' does not link: {}", _name, log);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _failed = false;
    return true;
}

// Deleting the old name is no option: in the new context the same number may belong to another
// program.
void GlProgram::Abandon() {
    _program = 0;
    _failed = false;
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_program, name);
}

}  // namespace Engine
