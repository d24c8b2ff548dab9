#include "app/scenes/AppScenes.h"

#include "app/scenes/DemoScene.h"
#include "engine/core/SceneManager.h"

void registerAppScenes() {
  engine::SceneManager::registerScene("Demo", DemoScene::build);
}

std::string firstSceneName() {
  return engine::SceneManager::isRegistered("Splash") ? "Splash" : "Demo";
}
