#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Something the UI draws: an image, a raw image or a text label.
class Graphic : public Component {
 public:
  // How a graphic lands on what is drawn before it. Multiply darkens what lies
  // under it by its colour and leaves it as it is where it is white, like ink on
  // tracing paper; its alpha is not used.
  enum class Blend { Normal, Multiply };
  // The part of its rect that takes the pointer: all of it, or the ellipse inside it.
  enum class RaycastShape { Rect, Ellipse };

  Graphic() { addTrait(kGraphic); }
  Color color = Color::white();
  bool raycastTarget = true;
  RaycastShape raycastShape = RaycastShape::Rect;
  Blend blend = Blend::Normal;

  // Looks that widgets lay over the colour for a while (a pressed button, a
  // disabled one); not fields. Greyed draws the colour's lightness in grey, so
  // whatever the colours were, a disabled button reads as grey on grey.
  Color stateTint = Color::white();
  bool stateGreyed = false;
  Color drawColor() const;

  void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
