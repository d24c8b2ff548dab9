#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Generated traces (TraceGenerator) run through the real tracing practice in a
// headless player, stroke by stroke over the forms of every letter, and what
// the exercises make of them counted: how many a child's jittered traces they
// accept at each jitter, and how many traces off the stroke or against it.
class TraceTrials {
 public:
  struct Tally {
    int tried = 0;
    int accepted = 0;
    double share() const { return tried ? static_cast<double>(accepted) / tried : 0; }
  };

  struct Results {
    Tally jitter15;   // across the way by up to 15 pixels, at a changing pace
    Tally jitter25;   // up to 25
    Tally displaced;  // the whole trace 100 to 150 pixels off
    Tally backwards;  // from a stroke's end to its start (dots have none)
    // One line for each trace judged the wrong way.
    std::vector<std::string> misjudged;
    int forms = 0;
    int strokes = 0;
  };

  struct Options {
    uint64_t seed = 1;
    // Each form is traced this many times over, with jitter 15 and 25 in turn.
    int rounds = 2;
    // Which forms (letter index, form 0 to 5); all without.
    std::function<bool(size_t letter, int form)> which;
    // The folder of strokes; the app's own when empty.
    std::string strokes;
  };

  static constexpr float kDisplacement = 100;
  // What the exercises must do with each kind.
  static constexpr double kLeast15 = 0.99;
  static constexpr double kLeast25 = 0.95;

  static Results run(const Options& options);
};
