#include "app/scenes/AppScenes.h"

#include "app/scenes/CanvasDemo.h"
#include "app/scenes/DemoScene.h"
#include "app/scenes/ReadingLessonScene.h"
#include "engine/core/SceneManager.h"

void registerAppScenes() {
  engine::SceneManager::registerScene("Demo", DemoScene::build);
  engine::SceneManager::registerScene("CanvasDemo", CanvasDemo::build);
  engine::SceneManager::registerScene("ReadingLesson", ReadingLessonScene::build);
}

std::string firstSceneName() {
  return engine::SceneManager::isRegistered("Splash") ? "Splash" : "Demo";
}
