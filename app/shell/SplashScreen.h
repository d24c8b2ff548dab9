#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

// From its second frame, fades the app icon in over 1 s while it grows to 1.1
// over 3 s; loads the main menu at 3 s, whatever the icon is doing.
class SplashScreen : public engine::ComponentOf<SplashScreen> {
 public:
  engine::Ref<engine::CanvasGroup> iconImage;

  static constexpr double kSeconds = 3;

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine splash();
  engine::Routine iconIn();
};
