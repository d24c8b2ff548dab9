#pragma once

#include <vector>

#include "engine/core/Ref.h"

class LetterTracing;

// The exercise templates of one letter, by form: 0 FATAH, 1 KASRAH, 2 DOMMAH,
// 3 FATAHTAIN, 4 KASRAHTAIN, 5 DOMMAHTAIN. Empty for a letter that cannot be
// traced yet.
struct LetterTracingCollection {
  static constexpr int kFormCount = 6;

  std::vector<engine::Ref<LetterTracing>> letterTracing;

  // A template for every form.
  bool complete() const;
};
