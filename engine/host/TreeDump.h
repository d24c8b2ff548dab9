#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Runtime;

// The live tree as JSON: every node with its state, world corners, effective
// alpha, label text and the declared fields of its components. Secrets never appear.
class TreeDump {
 public:
  static nlohmann::json dump(const Runtime& runtime);
};

}  // namespace engine
