// hijaiyah-soak: a restless child plays with the app for an hour of the fixed
// clock (or MINUTES), on the headless player; see SoakRun and RestlessChild.
#include <cstdio>
#include <string>

#include "app/shell/AppStartup.h"
#include "tools/common/ToolArguments.h"
#include "tools/soak/SoakRun.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-soak [--seed N] [--minutes M] [--out DIR]\n"
    "  --seed N       the child's and the app's seed (default 1)\n"
    "  --minutes M    minutes of the fixed clock to play (default 60, at most 1440)\n"
    "  --out DIR      where the script it plays, its shots and dumps go (default soak)\n"
    "Prints the peak resident memory and heap in use of every ten minutes and their\n"
    "frames; exits 1 when the app logged an error or an exception, or memory grew: the\n"
    "last ten minutes' peak resident memory more than 10 % over the first's, or its\n"
    "heap more than 10 % over the highest before.\n";

const ToolArguments::Syntax kSyntax = {{}, {"--seed", "--minutes", "--out"}};

// Turns the parsed arguments into run options. Stray words and an empty folder name throw
// UsageError here, before a run starts; the numbers go to the parser with their default and their
// lowest and highest value, so --minutes takes 0.01 to 1440.
SoakRun::Options optionsOf(const ToolArguments& args) {
  if (!args.words().empty())
    throw ToolArguments::UsageError("unexpected \"" + args.words()[0] + "\"");
  SoakRun::Options options;
  options.seed = static_cast<uint64_t>(args.whole("--seed", 1, 0, 1L << 40));
  options.minutes = args.number("--minutes", 60, 0.01, 1440);
  options.directory = args.text("--out", "soak");
  if (options.directory.empty()) throw ToolArguments::UsageError("--out needs a folder");
  return options;
}

// Prints the run's outcome and returns the exit status. Logged lines come out before memory is
// judged, so a run that fails on both counts shows both.
int report(const SoakRun::Options& options, const SoakRun::Result& result) {
  std::printf("soak: %.0f minutes, %lld frames, script %s\n", options.minutes,
              static_cast<long long>(result.frames), result.script.c_str());
  for (const std::string& error : result.errors) std::printf("logged: %s\n", error.c_str());
  const bool flat = SoakRun::flat(result);
  // The message reads the last and the first stretch, so a result that is not flat must hold at
  // least one entry in both lists.
  if (!flat)
    std::printf(
        "memory grew: in the last ten minutes %.1f MB resident and %.1f MB on the heap, in "
        "the first %.1f MB resident\n",
        result.peakBytes.back() / 1e6, result.peakHeapBytes.back() / 1e6,
        result.peakBytes.front() / 1e6);
  // The condition groups as (no errors and flat) ? 0 : 1, so either failure alone gives 1.
  return result.errors.empty() && flat ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  AppStartup::prepare();
  return ToolArguments::run("hijaiyah-soak", kUsage, argc, argv, kSyntax,
                            [](const ToolArguments& args) {
                              // The options are kept in a variable because report prints the
                              // minutes asked for, which the result does not carry.
                              const SoakRun::Options options = optionsOf(args);
                              return report(options, SoakRun::run(options));
                            });
}
