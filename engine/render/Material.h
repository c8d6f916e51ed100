#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

// A look shared by everything that draws with it: a shader name and named texture, float and
// colour properties ("_MainTex", "_Alpha", "_OverlayColor", ...). Changing a property changes every
// user at once, which is the point of sharing one.
class Material {
public:
    explicit Material(std::string shader = "Lit", std::string name = {});

    const std::string& shader() const { return _shader; }
    const std::string& name() const { return _name; }

    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    // nullptr when unset.
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetColor(std::string_view property, glm::vec4 value);
    glm::vec4 GetColor(std::string_view property, glm::vec4 fallback = glm::vec4(1.0f)) const;
    bool HasProperty(std::string_view property) const;

    // Goes up on every change, so a renderer can tell when to re-read.
    std::uint64_t version() const { return _version; }

private:
    std::string _shader;
    std::string _name;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> _textures;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::uint64_t _version = 0;
};

} // namespace engine
