#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {

GlProgram::BuildObserver& Observer() {
    static GlProgram::BuildObserver observer;
    return observer;
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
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

GlProgram::~GlProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

void GlProgram::ObserveBuilds(BuildObserver observer) {
    Observer() = std::move(observer);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    if (Observer()) {
        Observer()(name, vertexSource, fragmentSource);
    }
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        spdlog::error("Shader program '{}' does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_program, name);
}

}  // namespace Engine
