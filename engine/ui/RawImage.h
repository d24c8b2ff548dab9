#pragma once

#include <memory>

#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shows a whole texture stretched over its rect.
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  std::shared_ptr<Texture> texture;

  void visitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
