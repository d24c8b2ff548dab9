#pragma once

namespace engine {
class Scene;
}

// The main menu: the app icon, two titles, the buttons to the three lessons
// and out of the app, the version, and a pop-up that Escape opens to ask
// whether to leave.
class MainMenuScene {
 public:
  static void build(engine::Scene& scene);
};
