#pragma once

#include <string>

#include "app/shell/Icon.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

// A button that says what it does with a picture as well as a word: the icon
// before the label on a wide button (after it for a way forward), above it on
// a small one. Its rect is the caller's; the icon keeps its shape whatever the
// button's.
class IconButton {
 public:
  enum class Layout { Beside, After, Above };

  static engine::Button& build(engine::Node& parent, const std::string& name,
                               engine::Color background, const std::string& label, int fontSize,
                               engine::Color ink, Icon::Kind icon, Layout layout);
};
