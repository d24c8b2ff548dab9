#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/reading/HurufCollection.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The reading lesson: three rows of letter views (one, two and three letters),
// the mode buttons, the mark choices and Next.
class ReadingLessonScene {
 public:
  // What the lesson shows: the letter table and the mark pictures, all glyph
  // sprites drawn at one pixel size.
  struct Content {
    std::vector<HurufCollection> table;
    std::array<std::shared_ptr<engine::Sprite>, 7> marks;  // by Huruf::TandaBaca
    std::shared_ptr<engine::Sprite> tasydid;
    int glyphPixels = 0;
  };

  // The lesson over the app's letter table. A table or font that cannot be
  // used leaves a message on screen and an error line in the log.
  static void build(engine::Scene& scene);
  static void buildWith(engine::Scene& scene, const Content& content);

  // The pixel size letters and marks are drawn at: that of the one-letter row.
  static constexpr int kGlyphPixels = 400;
  static Content loadContent();
};
