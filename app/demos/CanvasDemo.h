#pragma once

namespace engine {
class Scene;
}

// A full-screen drawing canvas with a button that clears it.
class CanvasDemo {
 public:
  static void build(engine::Scene& scene);
};
