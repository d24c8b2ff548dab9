#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/strokes/StrokeCheck.h"
#include "app/writing/TracingTemplate.h"
#include "engine/gfx/Texture.h"

// Pictures of a form's strokes over its glyphs, to author and review them by:
// the faint ink, its skeleton (red where no stroke covers it), each stroke's
// path with its number, direction arrows, start and end markers and
// receptors, and red points where a stroke leaves the ink.
class StrokePreview {
 public:
  struct Options {
    float scale = 1;       // picture pixels per exercise unit
    bool withMark = true;  // the mark's glyph and strokes too
    bool grid = false;     // tenths of the glyphs' unit boxes, to read points off
    bool receptors = true;
  };

  static std::shared_ptr<engine::Texture> draw(const StrokeCheck& check,
                                               const StrokeCheck::Form& form,
                                               const TracingTemplate::Glyphs& glyphs, int mark,
                                               const Options& options);

  struct Tile {
    std::shared_ptr<engine::Texture> picture;
    std::string label;
  };
  // The tiles in rows of COLUMNS read from the right, each with its label under
  // it, all cut to the one box that holds what any of them shows.
  static std::shared_ptr<engine::Texture> sheet(const std::vector<Tile>& tiles, int columns);
};
