#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Data that components share rather than own (a picture, a texture). Copies of
// a component point at the same asset; the tree dump shows its description.
class Asset {
 public:
  virtual ~Asset() = default;
  virtual nlohmann::json describe() const = 0;
};

}  // namespace engine
