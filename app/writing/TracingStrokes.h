#pragma once

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/content/ContentJson.h"
#include "engine/core/Math.h"

// One stroke of a letter or a vowel mark: points in the unit box of the
// glyph's ink, (0, 0) at its lower-left corner and (1, 1) at its upper-right,
// in the order the pen moves. A single point is a dot, traced with a touch.
// The path runs smoothly through the points; a point given twice in a row is a
// sharp corner.
struct TracingStroke {
  std::string name;  // for messages and previews; may be empty
  std::vector<engine::Vec2> points;
};

using TracingStrokeList = std::vector<TracingStroke>;

class TracingStrokesError : public ContentError {
 public:
  using ContentError::ContentError;
};

// The authored strokes of content/tracing/: an index naming the marks' file and
// one file per letter, each with its strokes in writing order.
//   index.json  {"marks": "marks.json", "letters": [{"huruf": "ب", "file": "ba.json"}, ...]}
//   ba.json     {"huruf": "ب", "strokes": [{"name": "badan", "points": [[0.97, 0.93], ...]}, ...]}
//   marks.json  {"fatah": {"strokes": [...]}, "kasrah": ..., ..., "dommahtain": ...}
class TracingStrokes {
 public:
  static constexpr int kMarkCount = 6;  // FATAH to DOMMAHTAIN

  // The letters whose files are usable, by character.
  std::map<char32_t, TracingStrokeList> letters;
  // By the value of Huruf::TandaBaca; empty lists when the marks are not usable.
  std::array<TracingStrokeList, kMarkCount> marks;
  bool marksUsable = false;
  // One line for every file that cannot be used, naming it and what is wrong.
  std::vector<std::string> errors;

  // Reads DIRECTORY/index.json and every file it names (asset paths,
  // engine::Assets::read). Never throws: what cannot be read is left out and
  // described in `errors`.
  static TracingStrokes load(const std::string& directory);
  static std::string defaultDirectory();
  // Those of defaultDirectory(), read once and kept while it stays the same:
  // they ship with the program, and each visit to the practice wants them.
  static std::shared_ptr<const TracingStrokes> shipped();

  // A letter can be traced: its strokes and the marks' strokes are usable.
  bool usable(char32_t huruf) const;
  const TracingStrokeList* lettersFor(char32_t huruf) const;

  // One file's text; SOURCE names it in errors. Throw TracingStrokesError.
  static TracingStrokeList parseLetter(const std::string& text, const std::string& source,
                                       char32_t huruf);
  static std::array<TracingStrokeList, kMarkCount> parseMarks(const std::string& text,
                                                              const std::string& source);
};
