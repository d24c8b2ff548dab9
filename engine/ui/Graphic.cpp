/*
 * Works out the colour a graphic is drawn with and passes its fields to a visitor.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::drawColor() const {
  if (!stateGreyed) return color * stateTint;
  const float lightness = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
  const float grey = 0.55f + 0.3f * lightness;  // white 0.85, the darkest 0.55
  // Greying keeps the colour's own alpha, and the tint still applies on top.
  return Color{grey, grey, grey, color.a} * stateTint;
}

void Graphic::visitFields(FieldVisitor& visitor) {
  visitor.field("color", color);
  visitor.field("raycastTarget", raycastTarget);
  visitor.field("raycastShape", raycastShape);
  visitor.field("blend", blend);
}

}  // namespace engine
