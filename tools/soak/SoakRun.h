#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A restless child's session with the app, played on the headless player as
// the program plays a script (same start-up, same renderer, same clock), for
// MINUTES of the fixed clock. Every line it plays goes into a script file, so
// that `hijaiyah --headless --seed SEED --script FILE` plays the very same
// session again. Every ten simulated minutes it prints the peak resident
// memory of that stretch and its frames.
class SoakRun {
 public:
  struct Options {
    uint64_t seed = 1;
    double minutes = 60;
    int screenWidth = 1080, screenHeight = 1920;
    std::string directory = "soak";  // the script, its shots and dumps
  };
  struct Result {
    int64_t frames = 0;
    std::vector<double> peakBytes;      // resident, for each ten minutes
    std::vector<double> peakHeapBytes;  // on the heap, for each ten minutes
    std::vector<std::string> errors;    // error and exception lines the app logged
    std::string script;                 // the file written
  };

  // Throws std::runtime_error when the folder or the script cannot be written.
  static Result run(const Options& options);
  // The peak resident memory of the last ten minutes is within 10 % of the
  // first's, and its peak heap within 10 % of the highest of the stretches before.
  static bool flat(const Result& result);
};
