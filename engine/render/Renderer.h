#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// Draws the UI tree in the frame's render step; a window or an offscreen target.
class Renderer : public FrameSystem {
 public:
  // Writes the last drawn frame as a PNG; false with a reason when it cannot.
  virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
