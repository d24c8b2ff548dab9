#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::visitFields(FieldVisitor& visitor) {
  visitor.field("color", color);
  visitor.field("raycastTarget", raycastTarget);
  visitor.field("raycastShape", raycastShape);
  visitor.field("blend", blend);
}

}  // namespace engine
