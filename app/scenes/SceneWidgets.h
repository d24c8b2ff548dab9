#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

// Pieces that several scene builders put together the same way.
class SceneWidgets {
 public:
  // A child NAME of PARENT: a button on a plain image of COLOR with a centred
  // label. Its rect is left to the caller.
  static engine::Button& labelledButton(engine::Node& parent, const std::string& name,
                                        engine::Color color, const std::string& label,
                                        int fontSize);
};
