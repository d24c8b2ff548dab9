#pragma once

#include <cstddef>
#include <string>

#include "app/writing/TracingTemplate.h"

class LetterTable;

namespace engine {
class Scene;
}  // namespace engine

// The tracing practice: the letter picker (every letter of the table in a
// grid read from the right, with six mark buttons) and the painting canvas
// where the picked letter is traced in its six forms, with a button back to
// the picker and one that starts the form again.
class TracingPracticeScene {
 public:
  // Over the app's letter table and the strokes in content/tracing/.
  static void build(engine::Scene& scene);
  // The same with the strokes of another folder. Letters whose strokes cannot
  // be used stay in the grid, faded, with an error line naming the file.
  static void buildFrom(engine::Scene& scene, const std::string& tracingDirectory);

  // The size letters are drawn at in the exercises: canvas pixels per glyph pixel is 1.
  static constexpr int kExerciseGlyphPixels = 800;
  // How the exercises look: their size, brush, receptors and the gap to the marks.
  static TracingLook exerciseLook();
  // The glyphs of letter LETTER's exercises, as they are drawn there.
  static TracingTemplate::Glyphs exerciseGlyphs(const LetterTable& table, size_t letter);
};
