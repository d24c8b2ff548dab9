#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The dotted centre line of a stroke with arrows showing the way. It keeps
// only where the dots and arrows go and makes their pictures when it wakes, so
// that the templates of every letter's forms, which never wake, stay small.
class GuidePath : public engine::ComponentOf<GuidePath> {
 public:
  struct Arrow {
    engine::Vec2 position;
    float degrees = 0;  // the way the stroke runs there, about z
  };

  std::vector<engine::Vec2> dots;  // centres, in the node's units
  std::vector<Arrow> arrows;
  float dotSize = 14;
  float arrowSize = 40;
  engine::Color color = engine::Color::black();

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;
};
