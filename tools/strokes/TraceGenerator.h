#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"

// Traces a child's finger might make on a stroke, for the exercises to judge:
// where the finger is in each frame from the press to the release. The finger
// strays across the way and past or short of its ends by up to `jitter`, and
// moves at a speed that changes along the way. Seeded, so a run repeats.
class TraceGenerator {
 public:
  struct Options {
    float jitter = 15;  // pixels
    // Pixels a frame, the pace at its slowest and fastest (60 frames a second).
    float slowest = 4;
    float fastest = 60;
    // The whole trace moved at least this far, in some direction.
    float displacement = 0;
    bool backwards = false;
  };

  // Pressed at the first point, moved to one point a frame, then still for
  // restFrames frames and released (restFrames 0 with one point: a press and
  // release within one frame).
  struct Trace {
    std::vector<engine::Vec2> points;
    int restFrames = 0;
  };

  explicit TraceGenerator(uint64_t seed) : random_(seed) {}

  // Along WAY, points a few pixels apart from a stroke's start to its end.
  Trace line(const std::vector<engine::Vec2>& way, const Options& options);
  // A touch on a dot.
  Trace tap(engine::Vec2 dot, const Options& options);

 private:
  float uniform(float low, float high);
  engine::Vec2 displacement(const Options& options);

  std::mt19937_64 random_;
};
