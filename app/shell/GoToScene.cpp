/*
 * Two triggers, the click listener added in awake and the Escape check in update, meet in
 * LoadScene, which acts once per component.
 */
#include "app/shell/GoToScene.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace {

// Letter case is folded without the device's locale: only "exit" is compared.
std::string lowerAscii(std::string text) {
  // std::tolower is undefined for negative values other than EOF, so each char goes through
  // unsigned char first.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void GoToScene::awake() {
  if (auto* button = getComponent<engine::Button>())
    button->onClick.addListener(*this, [this] { LoadScene(); });
  else if (!useEsc)
    engine::Log::warning("GoToScene on \"" + node().path() +
                         "\" has no button and no Escape: nothing can trigger it");
}

void GoToScene::update() {
  if (useEsc && engine::Input::escapeReleasedThisFrame()) LoadScene();
}

void GoToScene::LoadScene() {
  // Nothing here sets isClicked back, so further clicks or Escapes while the scene changes are
  // ignored.
  if (isClicked) return;
  isClicked = true;
  if (lowerAscii(sceneToLoad) == "exit") engine::Application::quit();
  else engine::SceneManager::loadScene(sceneToLoad);
}

void GoToScene::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("sceneToLoad", sceneToLoad);
  visitor.field("useEsc", useEsc);
}
