#pragma once

#include <vector>

#include "app/reading/HurufCollection.h"
#include "engine/core/Component.h"

// The scene's letter table, for the screens that read it by lookup; index i is
// letter i for every user. No behaviour.
class HurufCollections : public engine::ComponentOf<HurufCollections> {
 public:
  using HurufCollection = ::HurufCollection;

  std::vector<HurufCollection> collection;

  void visitFields(engine::FieldVisitor& visitor) override;
};
