#include "app/reading/HurufCollections.h"

void HurufCollections::visitFields(engine::FieldVisitor& visitor) {
  visitor.shown("collection", HurufCollection::describe(collection));
}
