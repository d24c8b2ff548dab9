#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label. Fonts are named ("latin", "latin-bold", "arabic") and resolved
// by the renderer; sizes are in the canvas's reference units.
class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font = "latin";
  int fontSize = 60;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
