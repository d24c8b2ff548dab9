#include "app/shell/SplashScreen.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "tween/Tweens.h"

void SplashScreen::awake() { startRoutine(splash()); }

engine::Routine SplashScreen::splash() {
  if (iconImage) {
    tween::alpha(*iconImage, 1, 1);
    tween::scale(iconImage->rect(), {1.1f, 1.1f, 1.1f}, static_cast<float>(kSeconds));
  }
  co_await engine::waitSeconds(kSeconds);
  engine::SceneManager::loadScene("MainMenu");
}

void SplashScreen::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("iconImage", iconImage);
}
