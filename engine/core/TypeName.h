#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable C++ name of a type ("GlobalGameManager", "engine::Transform").
std::string DemangledName(const std::type_info& type);

template <typename T> std::string TypeNameOf() { return DemangledName(typeid(T)); }

} // namespace engine
