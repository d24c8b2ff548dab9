#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Something the UI draws: an image, a raw image or a text label.
class Graphic : public Component {
 public:
  Graphic() { addTrait(kGraphic); }
  Color color = Color::white();
  bool raycastTarget = true;

  // A tint that widgets lay over the colour for a moment (a pressed button); not a field.
  Color stateTint = Color::white();
  Color drawColor() const { return color * stateTint; }

  void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
