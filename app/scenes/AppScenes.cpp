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
  // The splash opens the app once it exists; until then, the reading lesson.
  for (const char* name : {"Splash", "ReadingLesson"})
    if (engine::SceneManager::isRegistered(name)) return name;
  return "Demo";
}
