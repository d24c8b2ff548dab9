#pragma once

#include "engine/core/Component.h"

class LetterProgress;
class PilihanHuruf;

// Shows on every cell of the tracing picker on its node how far the cell's
// letter has come (the cell's FormStars), from the scene's LetterProgress:
// each time the picker is shown, and whenever a form is saved.
class PickerProgress : public engine::ComponentOf<PickerProgress> {
 public:
  void onEnable() override;

 private:
  void show();

  engine::Ref<PilihanHuruf> picker;
  engine::Ref<LetterProgress> progress;
  bool listening = false;
};
