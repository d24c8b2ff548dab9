#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Scenes by name. A builder fills an empty scene; loading happens at the end of
// the frame, and an unknown name logs an error and keeps the current scene.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void registerScene(const std::string& name, Builder builder);
  static bool isRegistered(const std::string& name);
  static const Builder* builder(const std::string& name);
  static std::vector<std::string> sceneNames();

  static void loadScene(const std::string& name);
  // The loaded scene's name, or "" before the first load.
  static std::string activeSceneName();
};

}  // namespace engine
