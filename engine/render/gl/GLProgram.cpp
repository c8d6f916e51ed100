/*
 * Builds a GL program from two shader sources and sets its uniforms by name. The constructor
 * compiles both stages, links them, and leaves the id at 0 if any step fails. Set writes to
 * whichever program is in use, so Use must come first; Location caches each lookup for later
 * calls. CheckErrors stands apart and empties GL's error queue.
 */
#include "engine/render/gl/GLProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {

unsigned Compile(const std::string& name, GLenum type, std::string_view source) {
    const unsigned shader = glCreateShader(type);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed explicitly because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::Error("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLProgram::GLProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(std::move(name)) {
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    const unsigned vs = Compile(_name, GL_VERTEX_SHADER, vertexSource);
    const unsigned fs = Compile(_name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
        _id = glCreateProgram();
        glAttachShader(_id, vs);
        glAttachShader(_id, fs);
        glLinkProgram(_id);
        GLint ok = 0;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[2048] = {};
            glGetProgramInfoLog(_id, sizeof info, nullptr, info);
            Log::Error("shader " + _name + " does not link: " + info);
            glDeleteProgram(_id);
            _id = 0;
        }
    }
    // A shader still attached to a program is only flagged here and goes away with the program; an
    // unattached one is deleted at once. This also covers the case where just one stage compiled.
    if (vs) {
        glDeleteShader(vs);
    }
    if (fs) {
        glDeleteShader(fs);
    }
}

GLProgram::~GLProgram() {
    if (_id) {
        glDeleteProgram(_id);
    }
}

GLProgram::GLProgram(GLProgram&& other) noexcept
    : _name(std::move(other._name)), _id(other._id), _locations(std::move(other._locations)) {
    // The locations move along with the id because they are valid only for that linked program.
    other._id = 0;
}

GLProgram& GLProgram::operator=(GLProgram&& other) noexcept {
    if (this != &other) {
        if (_id) {
            glDeleteProgram(_id);
        }
        _name = std::move(other._name);
        _id = other._id;
        _locations = std::move(other._locations);
        other._id = 0;
    }
    return *this;
}

void GLProgram::Use() const { glUseProgram(_id); }

int GLProgram::Location(std::string_view name) {
    auto it = _locations.find(std::string(name));
    if (it == _locations.end()) {
        // A name the program lacks is cached as -1, which the glUniform calls silently ignore.
        it = _locations.emplace(std::string(name), glGetUniformLocation(_id, std::string(name).c_str())).first;
    }
    return it->second;
}

void GLProgram::Set(std::string_view name, int value) { glUniform1i(Location(name), value); }
void GLProgram::Set(std::string_view name, float value) { glUniform1f(Location(name), value); }
void GLProgram::Set(std::string_view name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void GLProgram::Set(std::string_view name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GLProgram::Set(std::string_view name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GLProgram::Set(std::string_view name, const glm::mat4& m) {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

int CheckErrors(std::string_view where) {
    int count = 0;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        // At most 16 errors are logged. The seventeenth is counted but not logged, so a result of
        // 17 means the loop was cut short.
        if (++count > 16) {
            break; // a lost context keeps reporting; do not spin
        }
        Log::Error("GL error 0x" + [&] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04x", error);
            return std::string(hex);
        }() + " at " + std::string(where));
    }
    return count;
}

} // namespace engine::gl
