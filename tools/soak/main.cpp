// hijaiyah-soak: a restless child plays with the app for an hour of the fixed
// clock (or MINUTES), on the headless player; see SoakRun and RestlessChild.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include "tools/soak/SoakRun.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-soak [--seed N] [--minutes M] [--screen WxH] [--out DIR]\n"
    "  --seed N       the child's and the app's seed (default 1)\n"
    "  --minutes M    minutes of the fixed clock to play (default 60)\n"
    "  --screen WxH   the headless screen (default 1080x1920)\n"
    "  --out DIR      where the script it plays, its shots and dumps go (default soak)\n"
    "Prints the peak resident memory and heap in use of every ten minutes and their\n"
    "frames; exits 1 when the app logged an error or an exception, or the last ten\n"
    "minutes held more than 10 % more memory than the first.\n";

struct UsageError {
  std::string message;
};

template <class T>
T number(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || !(value > 0))
    throw UsageError{option + " takes a number above 0, not \"" + text + "\""};
  return value;
}

SoakRun::Options parse(int argc, char** argv, bool& help) {
  SoakRun::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      continue;
    }
    if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
    const std::string value = argv[++i];
    if (arg == "--seed") options.seed = number<uint64_t>(arg, value);
    else if (arg == "--minutes") options.minutes = number<double>(arg, value);
    else if (arg == "--out") options.directory = value;
    else if (arg == "--screen") {
      const size_t x = value.find('x');
      if (x == std::string::npos) throw UsageError{"--screen takes WIDTHxHEIGHT"};
      options.screenWidth = number<int>(arg, value.substr(0, x));
      options.screenHeight = number<int>(arg, value.substr(x + 1));
    } else {
      throw UsageError{"unknown option \"" + arg + "\""};
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  SoakRun::Options options;
  try {
    options = parse(argc, argv, help);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "hijaiyah-soak: %s\n\n%s", e.message.c_str(), kUsage);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    const SoakRun::Result result = SoakRun::run(options);
    std::printf("soak: %.0f minutes, %lld frames, script %s\n", options.minutes,
                static_cast<long long>(result.frames), result.script.c_str());
    for (const std::string& error : result.errors) std::printf("logged: %s\n", error.c_str());
    const bool flat = SoakRun::flat(result);
    if (!flat)
      std::printf(
          "memory grew: in the last ten minutes %.1f MB resident and %.1f MB on the heap, in "
          "the first %.1f MB and %.1f MB\n",
          result.peakBytes.back() / 1e6, result.peakHeapBytes.back() / 1e6,
          result.peakBytes.front() / 1e6, result.peakHeapBytes.front() / 1e6);
    return result.errors.empty() && flat ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hijaiyah-soak: %s\n", e.what());
    return 1;
  }
}
