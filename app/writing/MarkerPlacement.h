#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

class GlyphInk;

// Where each stroke's numbered start marker goes: on the stroke's start, unless
// it would hide a dot or a mark of the form there (under a small share of its
// ink is allowed) or cover the stroke's end ring; then the nearest place round
// about that does neither, behind the start where there is room, off the
// letter's body where it can be. A dot's marker never sits on the dot.
// Lengths are in the exercise's units, from its centre.
class MarkerPlacement {
 public:
  struct Stroke {
    std::vector<engine::Vec2> way;  // from its start to its end; a dot: its one point
    engine::Vec2 end;               // the end ring's centre
    float endSize = 0;              // and its diameter
  };
  struct Glyph {
    std::shared_ptr<const GlyphInk> ink;
    engine::Vec2 min, max;  // where its unit box lies
  };
  struct Form {
    std::vector<Stroke> strokes;
    Glyph letter, mark;
    float markerSize = 0;  // the start marker's diameter
    engine::Vec2 area;     // the exercise's size
  };

  // The centre of each stroke's start marker.
  static std::vector<engine::Vec2> startMarkers(const Form& form);
};
