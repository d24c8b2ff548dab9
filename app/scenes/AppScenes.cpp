/*
 * Ties each scene name to the function that builds it, and picks the opening scene by asking the
 * same registry. registerAppScenes() has to run before firstSceneName(), which otherwise finds
 * none of these names and falls back to "Demo".
 */
#include "app/scenes/AppScenes.h"

#include "app/demos/AnimationDemo.h"
#include "app/demos/CanvasDemo.h"
#include "app/demos/DemoScene.h"
#include "app/demos/RevealDemo.h"
#include "app/scenes/CopyPracticeScene.h"
#include "app/scenes/MainMenuScene.h"
#include "app/scenes/ParentsCornerScene.h"
#include "app/scenes/ReadingLessonScene.h"
#include "app/scenes/SplashScene.h"
#include "app/scenes/TracingPracticeScene.h"
#include "engine/core/SceneManager.h"

void registerAppScenes() {
  // The build functions are passed here, not called.
  engine::SceneManager::registerScene("Demo", DemoScene::build);
  engine::SceneManager::registerScene("CanvasDemo", CanvasDemo::build);
  engine::SceneManager::registerScene("ReadingLesson", ReadingLessonScene::build);
  engine::SceneManager::registerScene("Splash", SplashScene::build);
  engine::SceneManager::registerScene("MainMenu", MainMenuScene::build);
  engine::SceneManager::registerScene("RevealDemo", RevealDemo::build);
  engine::SceneManager::registerScene("CopyPractice", CopyPracticeScene::build);
  engine::SceneManager::registerScene("AnimationDemo", AnimationDemo::build);
  engine::SceneManager::registerScene("TracingPractice", TracingPracticeScene::build);
  engine::SceneManager::registerScene("ParentsCorner", ParentsCornerScene::build);
}

std::string firstSceneName() {
  // The splash opens the app once the menu it leads to exists; until then, the
  // reading lesson.
  using engine::SceneManager;
  // Both names must be there: with "Splash" but no "MainMenu" the choice falls through to the
  // reading lesson.
  if (SceneManager::isRegistered("Splash") && SceneManager::isRegistered("MainMenu"))
    return "Splash";
  // "Demo" is returned without asking the registry, so the caller gets a name even when nothing is
  // registered.
  return SceneManager::isRegistered("ReadingLesson") ? "ReadingLesson" : "Demo";
}
