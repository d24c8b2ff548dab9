#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Node;
class Scene;
}  // namespace engine

// Pieces that several scene builders put together the same way.
class SceneWidgets {
 public:
  // The scene's root "Canvas" (a screen-space canvas) with a full-screen
  // "Background" of COLOR as its first child.
  static engine::Node& screenRoot(engine::Scene& scene, engine::Color background);
  // A child NAME of PARENT: a button on a plain image of COLOR with a centred
  // label. Its rect is left to the caller.
  static engine::Button& labelledButton(engine::Node& parent, const std::string& name,
                                        engine::Color color, const std::string& label,
                                        int fontSize);
};
