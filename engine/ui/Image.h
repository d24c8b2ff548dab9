#pragma once

#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite, or a plain colour when there is none, tinted by its colour.
class Image : public ComponentOf<Image, Graphic> {
 public:
  std::shared_ptr<Sprite> sprite;
  // Fit the sprite inside the rect without stretching it.
  bool preserveAspect = false;

  void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
