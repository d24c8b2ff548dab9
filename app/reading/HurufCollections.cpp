/*
 * Shows the scene's letter table to a visitor as described JSON.
 */
#include "app/reading/HurufCollections.h"

#include <nlohmann/json.hpp>

void HurufCollections::visitFields(engine::FieldVisitor& visitor) {
  visitor.shown("collection", HurufCollection::describe(collection));
}
