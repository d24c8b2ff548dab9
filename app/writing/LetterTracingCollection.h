#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

class LetterTracing;

// The exercise templates of one letter, by form: 0 FATAH, 1 KASRAH, 2 DOMMAH,
// 3 FATAHTAIN, 4 KASRAHTAIN, 5 DOMMAHTAIN. Empty for a letter that cannot be
// traced yet.
struct LetterTracingCollection {
  static constexpr int kFormCount = 6;

  std::vector<engine::Ref<LetterTracing>> letterTracing;
  // Makes form K's template when it is first wanted, so that a scene of many
  // letters builds none before the child picks one. Set, every form counts
  // as there.
  std::function<engine::Ref<LetterTracing>(int form)> makeForm;

  // A template for every form, made or to be made.
  bool complete() const;
  // Form K's template, made now if it is still to be made; null if there is none.
  LetterTracing* form(int k);
};
