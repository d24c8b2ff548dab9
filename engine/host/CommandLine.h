#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's options.
struct ProgramOptions {
  bool headless = false;
  std::string script;
  std::string scene;
  int fps = 60;
  std::optional<uint64_t> seed;
  std::optional<double> seconds;
  std::string logFile;
  std::string settingsFile;
  std::string dataDirectory;  // the user's data folder; empty: chosen by the program
  std::string screenshotDir = ".";
  bool realtime = false;
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
  bool stats = false;  // print frame and memory figures when the run ends
  bool help = false;
};

class CommandLine {
 public:
  // Throws UsageError with a clear message for anything it cannot use.
  static ProgramOptions parse(int argc, const char* const* argv);
  static std::string usage(const std::string& program);
};

}  // namespace engine
