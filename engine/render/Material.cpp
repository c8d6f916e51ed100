/*
 * Keeps a material's properties in three maps, one per value type, so one name can hold a texture,
 * a float and a colour at once. Setters write through Put and then raise the version; getters
 * leave the maps unchanged when a name is missing.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shader, std::string name) : _shader(std::move(shader)), _name(std::move(name)) {}

namespace {
// The maps compare with std::less<>, so the lookup takes the string_view as it is and a string is
// built only for a new key.
template <class Map, class Value> void Put(Map& map, std::string_view key, Value value) {
    if (auto it = map.find(key); it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(key), std::move(value));
    }
}
} // namespace

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    Put(_textures, property, std::move(texture));
    // Counts every call, even one that sets the value already there.
    ++_version;
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
    auto it = _textures.find(property);
    return it == _textures.end() ? nullptr : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    Put(_floats, property, value);
    ++_version;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view property, glm::vec4 value) {
    Put(_colors, property, value);
    ++_version;
}

glm::vec4 Material::GetColor(std::string_view property, glm::vec4 fallback) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? fallback : it->second;
}

// A texture set to nullptr still counts as a property here, though GetTexture returns the same for
// it as for an unset one.
bool Material::HasProperty(std::string_view property) const {
    return _textures.contains(property) || _floats.contains(property) || _colors.contains(property);
}

} // namespace engine
