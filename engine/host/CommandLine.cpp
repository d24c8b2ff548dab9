/*
 * Turns the program's arguments into a ProgramOptions, reading them once from left to right. An
 * option that takes a value consumes the following argument, and numbers go through one strict
 * parser before their range is checked. The first thing that cannot be used throws UsageError, so
 * a caller gets either a complete set of options or none.
 */
#include "engine/host/CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/host/Script.h"

namespace engine {

namespace {

template <class T>
T number(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Both checks are needed: from_chars stops quietly at the first character it cannot use, so
  // "60fps" gives 60 with ptr at the "f". Empty text and numbers too large for T come back as an
  // error in ec.
  if (ec != std::errc() || ptr != end)
    throw UsageError(option + " needs a number, not \"" + text + "\"");
  return value;
}

void parseScreen(const std::string& text, ProgramOptions& options) {
  // Splits at the first x: "1080x1920" gives 1080 and 1920, while "1080x1920x2" leaves "1920x2"
  // for the height, which number refuses.
  const size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError("--screen needs WIDTHxHEIGHT, not \"" + text + "\"");
  const int width = number<int>("--screen", text.substr(0, x));
  const int height = number<int>("--screen", text.substr(x + 1));
  if (width < 16 || height < 16 || width > 8192 || height > 8192)
    throw UsageError("--screen sizes must be between 16 and 8192 pixels");
  options.screenWidth = width;
  options.screenHeight = height;
}

}  // namespace

ProgramOptions CommandLine::parse(int argc, const char* const* argv) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it as an option. Call it once per option.
    // The value is taken as it stands, even when it starts with dashes: "--log --stats" logs to a
    // file named "--stats".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      std::string given = argv[++i];
      if (given.empty()) throw UsageError(arg + " needs a value, not an empty one");
      return given;
    };
    if (arg == "--headless") options.headless = true;
    else if (arg == "--realtime") options.realtime = true;
    else if (arg == "--stats") options.stats = true;
    else if (arg == "--help" || arg == "-h") options.help = true;
    else if (arg == "--script") options.script = value();
    else if (arg == "--scene") options.scene = value();
    else if (arg == "--log") options.logFile = value();
    else if (arg == "--settings") options.settingsFile = value();
    else if (arg == "--data-dir") {
      options.dataDirectory = value();
      if (options.dataDirectory.empty()) throw UsageError("--data-dir needs a folder");
    } else if (arg == "--screenshot-dir") options.screenshotDir = value();
    else if (arg == "--screen") parseScreen(value(), options);
    else if (arg == "--fps") {
      options.fps = number<int>(arg, value());
      if (options.fps < 1 || options.fps > 1000) throw UsageError("--fps must be from 1 to 1000");
    } else if (arg == "--seed") {
      options.seed = number<uint64_t>(arg, value());
    } else if (arg == "--seconds") {
      options.seconds = number<double>(arg, value());
      // from_chars reads "inf" and "nan" as doubles, and a NaN would pass the comparison with 0,
      // hence the separate test for a finite number.
      if (!std::isfinite(*options.seconds) || *options.seconds <= 0)
        throw UsageError("--seconds needs a finite number of seconds above 0");
      if (*options.seconds > Script::kMaxSeconds)
        throw UsageError("--seconds takes at most 86400 seconds (24 hours), the longest run");
    } else {
      throw UsageError("unknown option \"" + arg + "\"");
    }
  }
  // Checked after the loop so that --script and --headless may come in either order. It applies
  // with --help too, since that option only sets a flag and parsing goes on.
  if (!options.script.empty() && !options.headless)
    throw UsageError("--script runs headless; add --headless");
  return options;
}

std::string CommandLine::usage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  (no options)              open the window on the first scene\n"
         "  --headless                run without a display on a fixed clock\n"
         "  --script FILE             play a script of input lines (headless)\n"
         "  --scene NAME              start in this scene\n"
         "  --fps N                   frames per second of the fixed clock (default 60)\n"
         "  --seed N                  seed the random source\n"
         "  --seconds S               stop after S seconds\n"
         "  --log FILE                also write the log to FILE\n"
         "  --settings FILE           read settings from a JSON file\n"
         "  --data-dir DIR            keep the user's data (what the app saves) in DIR\n"
         "                            (default: the platform's folder; headless, a temporary one)\n"
         "  --screenshot-dir DIR      where `shot NAME` lines write NAME.png (default: the\n"
         "                            current folder)\n"
         "  --realtime                pace headless frames to the wall clock\n"
         "  --screen WxH              screen size in pixels (headless default 1080x1920,\n"
         "                            window 540x960)\n"
         "  --stats                   at the end, print the number of frames, their mean and\n"
         "                            99th-percentile time and the peak resident memory\n";
}

}  // namespace engine
