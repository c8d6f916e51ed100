#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

// A linked vertex + fragment shader. Compile or link errors are logged with the program's name and
// leave it invalid (drawing with it is then skipped by the caller); they never throw.
class GLProgram {
public:
    GLProgram() = default;
    GLProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GLProgram();
    GLProgram(GLProgram&& other) noexcept;
    GLProgram& operator=(GLProgram&& other) noexcept;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    bool valid() const { return _id != 0; }
    unsigned id() const { return _id; }
    void Use() const;

    // Unknown names are ignored (GL drops unused uniforms).
    void Set(std::string_view name, int value);
    void Set(std::string_view name, float value);
    void Set(std::string_view name, const glm::vec2& value);
    void Set(std::string_view name, const glm::vec3& value);
    void Set(std::string_view name, const glm::vec4& value);
    void Set(std::string_view name, const glm::mat4& value);
    int Location(std::string_view name);

private:
    std::string _name;
    unsigned _id = 0;
    std::unordered_map<std::string, int> _locations;
};

// Drains glGetError; logs each error once with `where` and returns how many there were.
int CheckErrors(std::string_view where);

} // namespace engine::gl
