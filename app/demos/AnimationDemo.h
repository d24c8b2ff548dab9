#pragma once

namespace engine {
class Scene;
}

// A look at the panel animations: one panel with a button for each of its
// animations, and two pop-ups, one that bounces in with its backdrop and one
// that slides in from the top.
class AnimationDemo {
 public:
  static void build(engine::Scene& scene);
};
