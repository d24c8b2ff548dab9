#pragma once

#include "engine/core/Component.h"

// Reads the shipped tracing strokes in a frame of the menu's intro, after the
// icons drawn ahead, so that the tracing practice, which a child reaches from
// the menu, finds them read and loads within a frame.
class StrokesAhead : public engine::ComponentOf<StrokesAhead> {
 public:
  static constexpr int kWaitFrames = 10;

  void update() override;

 private:
  int frames_ = 0;
};
