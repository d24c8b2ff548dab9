/*
 * Visits the label's text, font, size and alignment after the fields Graphic lists.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::visitFields(FieldVisitor& visitor) {
  Graphic::visitFields(visitor);
  visitor.field("text", text);
  visitor.field("font", font);
  visitor.field("fontSize", fontSize);
  visitor.field("alignment", alignment);
}

}  // namespace engine
