#include "app/shell/SplashScreen.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "tween/Tweens.h"

void SplashScreen::awake() {
  startRoutine(splash());
  startRoutine(iconIn());
}

engine::Routine SplashScreen::splash() {
  co_await engine::waitSeconds(kSeconds);
  engine::SceneManager::loadScene("MainMenu");
}

engine::Routine SplashScreen::iconIn() {
  // From the second frame: the first, which the program's start waits for,
  // then need not draw an icon nobody could see yet.
  co_await engine::waitFrame();
  if (!iconImage) co_return;
  tween::alpha(*iconImage, 1, 1);
  tween::scale(iconImage->rect(), {1.1f, 1.1f, 1.1f}, static_cast<float>(kSeconds));
}

void SplashScreen::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("iconImage", iconImage);
}
