/*
 * Passes the sprite fields to the visitor after those Graphic lists.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::visitFields(FieldVisitor& visitor) {
  Graphic::visitFields(visitor);
  visitor.field("sprite", sprite);
  visitor.field("preserveAspect", preserveAspect);
}

}  // namespace engine
