#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable name of a type without its namespaces ("engine::Image" -> "Image").
std::string shortTypeName(const std::type_info& type);

}  // namespace engine
