#pragma once

namespace engine {
class Scene;
}

// The first screen: the app icon fading in and growing, the app's name and its
// version; the main menu follows after three seconds.
class SplashScene {
 public:
  static void build(engine::Scene& scene);
};
