#pragma once

namespace engine {
class Scene;
}

// The copy practice: a grid to pick a letter, then the letter large with one
// vowel mark and its reading above a canvas to copy it on, stepping through the
// six marks.
class CopyPracticeScene {
 public:
  static void build(engine::Scene& scene);
};
