#pragma once

#include "engine/core/Math.h"
#include "engine/core/ScreenRoot.h"

namespace engine {

// The root of a screen-space UI: its rect covers the screen, and its scale
// factor maps the reference resolution onto the screen's pixels.
class Canvas : public ComponentOf<Canvas, ScreenRoot> {
 public:
  enum class ScaleMode {
    MatchWidthOrHeight,  // blend of width and height by matchWidthOrHeight (0 width, 1 height)
    Expand,              // the whole reference area stays visible
    Shrink               // the reference area fills the screen, cut at the sides
  };

  Vec2 referenceResolution{1080, 1920};
  ScaleMode scaleMode = ScaleMode::Expand;
  float matchWidthOrHeight = 0;
  // Canvases draw and take the pointer in this order, higher on top.
  int sortingOrder = 0;

  float scaleFactor() const override;
  void visitFields(FieldVisitor& visitor) override;
  // The runtime's pointer events start with its first canvas.
  void awake() override;
};

}  // namespace engine
