#pragma once

#include <vector>

#include "app/progress/ProgressRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

// How far one letter has come, on its cell of the tracing picker: a small star
// for each of its six forms, the first on the right as the letters are read,
// filled once the form is traced, and a medal and a golden tile once all six are.
class FormStars : public engine::ComponentOf<FormStars> {
 public:
  static constexpr float kStripHeight = 34;

  std::vector<engine::Ref<engine::Image>> stars;  // by form, FATAH to DOMMAHTAIN
  engine::Ref<engine::Node> badge;
  engine::Ref<engine::Image> tile;  // the cell's own picture
  engine::Color doneColor = engine::Color::white();
  engine::Color todoColor = engine::Color::white();
  engine::Color tileColor = engine::Color::white();
  engine::Color doneTileColor = engine::Color::white();

  // Puts the strip across the top of CELL and the medal in its lower corner,
  // with nothing done yet: stars in DONE and TODO, the tile DONETILE once all are.
  static FormStars& build(engine::Node& cell, engine::Color done, engine::Color todo,
                          engine::Color doneTile);

  // LETTER's forms; none: nothing done.
  void show(const ProgressRecord::Letter* letter);
  int starsShown() const { return shown_; }

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  int shown_ = 0;
};
