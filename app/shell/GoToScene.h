#pragma once

#include <string>

#include "engine/core/Component.h"

// Turns the button on its node into a scene switch: a click, or with useEsc the
// release of Escape (Android back), loads sceneToLoad; "exit" in any letter case
// quits instead. Only the first trigger acts.
class GoToScene : public engine::ComponentOf<GoToScene> {
 public:
  std::string sceneToLoad;
  bool useEsc = false;

  void awake() override;
  void update() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  void LoadScene();

 private:
  bool isClicked = false;
};
