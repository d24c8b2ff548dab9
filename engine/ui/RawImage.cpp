/*
 * Visits the texture after the fields that Graphic itself lists.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::visitFields(FieldVisitor& visitor) {
  Graphic::visitFields(visitor);
  visitor.field("texture", texture);
}

}  // namespace engine
