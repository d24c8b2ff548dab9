#pragma once

#include "engine/core/Component.h"

// Switches the tracing practice screen between the letter picker and the
// painting canvas. Which one shows first is the scene's choice.
class LatihanMenulisPageManager : public engine::ComponentOf<LatihanMenulisPageManager> {
 public:
  engine::Ref<engine::Node> pilihanHurufCanvas;
  engine::Ref<engine::Node> paintingCanvas;

  void ShowPilihanHuruf();
  void ShowPaintingCanvas();

  void visitFields(engine::FieldVisitor& visitor) override;
};
