#pragma once

namespace engine {
class Scene;
}

// A small scene of the engine's own: a button that moves a panel and logs a line.
class DemoScene {
 public:
  static void build(engine::Scene& scene);
};
