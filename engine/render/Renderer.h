#pragma once

#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// Draws the UI tree in the frame's render step; a window or an offscreen target.
class Renderer : public FrameSystem {
 public:
  // Writes the last drawn frame as a PNG; false with a reason when it cannot.
  virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;

  // Puts RENDERER into RUNTIME's render step; the runtime owns it from now on.
  template <class R>
  static R& attach(Runtime& runtime, std::unique_ptr<R> renderer) {
    R& attached = *renderer;
    runtime.addSystem(FrameStage::Render, typeid(Renderer), std::move(renderer));
    return attached;
  }
};

}  // namespace engine
