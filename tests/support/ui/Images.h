#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace gfx_testing {

// A plain-colour image on a new child of PARENT.
inline engine::Image& addImage(engine::Node& parent, const std::string& name, engine::Color color) {
  engine::Node& node = parent.addChild(name);
  engine::Image& image = node.addComponent<engine::Image>();
  image.color = color;
  return image;
}

}  // namespace gfx_testing
