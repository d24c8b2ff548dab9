#include "tools/soak/SoakRun.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/audio/SoundDevice.h"
#include "app/parents/ParentChoices.h"
#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/host/FrameStats.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/HeapPolicy.h"
#include "engine/host/Player.h"
#include "engine/host/Script.h"
#include "engine/host/ScriptRunner.h"
#include "tools/soak/RestlessChild.h"

// AddressSanitizer's own count of the bytes the program holds; absent without it.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

constexpr double kStretchSeconds = 600;

// What the app holds on its heap now: the allocator's count, which neither
// AddressSanitizer's quarantine and shadow nor pages the allocator keeps for
// later make bigger, as they do the resident memory.
double heapInUse() {
  if (__sanitizer_get_current_allocated_bytes)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
  return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd);
}

// The error-level lines logged while it lives.
class ErrorLines {
 public:
  explicit ErrorLines(std::vector<std::string>& lines)
      : id_(engine::Log::addListener(
            [&lines](const std::string& message, const std::string& trace, engine::LogType type) {
              if (type == engine::LogType::Error || type == engine::LogType::Exception ||
                  type == engine::LogType::Assert)
                lines.push_back(message + (trace.empty() ? "" : " (" + trace + ")"));
            })) {}
  ~ErrorLines() { engine::Log::removeListener(id_); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

 private:
  int id_;
};

// A stretch ends at ten minutes or at the end of the run, whichever comes first.
void printStretch(size_t index, double endMinutes, double peakResident, double peakHeap,
                  int64_t frames) {
  const double last = std::min(static_cast<double>(index * 10 + 10), endMinutes);
  std::printf("minutes %3zu-%-3.0f  peak resident %6.1f MB  heap %6.1f MB  %8lld frames\n",
              index * 10, last, peakResident / 1e6, peakHeap / 1e6, static_cast<long long>(frames));
  std::fflush(stdout);
}

}  // namespace

SoakRun::Result SoakRun::run(const Options& options) {
  Result result;
  std::filesystem::create_directories(options.directory);
  result.script = (std::filesystem::path(options.directory) / "soak.txt").string();
  std::ofstream script(result.script);
  if (!script) throw std::runtime_error("cannot write " + result.script);
  script << "# A restless child's session of " << options.minutes
         << " minutes (hijaiyah-soak --seed " << options.seed
         << "). Play it again with\n#   hijaiyah --headless --seed " << options.seed << " --screen "
         << options.screenWidth << "x" << options.screenHeight << " --script " << result.script
         << " --screenshot-dir " << options.directory << "\n";

  // As the program starts a headless run of a script: the data in a folder of
  // its own, the tracing without its demonstrations.
  const engine::TemporaryFolder data("hijaiyah-soak-data");
  engine::DataFolder::use(data.path().string());
  ParentChoices::applySaved();
  AppStartup::configureApplication();
  if (!engine::Settings::global().isGiven("tracing.demo"))
    engine::Settings::global().set("tracing.demo", false);
  const SoundDevice sound(/*headless=*/true);
  registerAppScenes();
  engine::PlayerOptions playerOptions;
  playerOptions.seed = options.seed;
  playerOptions.screenWidth = options.screenWidth;
  playerOptions.screenHeight = options.screenHeight;
  engine::HeapPolicy::separateBigBlocks();
  ErrorLines errors(result.errors);
  engine::Player player(playerOptions);
  player.setReturnMemoryAfterLoads(true);
  engine::HeadlessHost::attachRenderer(player);
  if (!player.loadScene(firstSceneName())) throw std::runtime_error("the first scene cannot load");

  RestlessChild child(options.seed, options.screenWidth, options.screenHeight, options.directory);
  engine::ScriptRunner runner(player, options.directory);
  const double end = options.minutes * 60;
  double peak = 0, heap = 0;
  uint64_t stretchStart = 0;
  int line = 2;
  while (player.runtime().time() < end && !player.quitRequested()) {
    for (const std::string& text : child.next(player.runtime())) {
      script << text << '\n';
      ++line;
      std::istringstream in(text);
      try {
        runner.run(engine::Script::parse(in, result.script));
      } catch (const engine::ScriptError& e) {
        throw std::runtime_error(result.script + ":" + std::to_string(line) + ": \"" + text +
                                 "\" cannot run: " + e.what());
      }
    }
    peak = std::max(peak, engine::FrameStats::residentBytes());
    heap = std::max(heap, heapInUse());
    const double time = player.runtime().time();
    if (time >= kStretchSeconds * static_cast<double>(result.peakBytes.size() + 1) || time >= end) {
      const uint64_t frames = player.runtime().frameCount();
      result.peakBytes.push_back(peak);
      result.peakHeapBytes.push_back(heap);
      printStretch(result.peakBytes.size() - 1, options.minutes, peak, heap,
                   static_cast<int64_t>(frames - stretchStart));
      stretchStart = frames;
      peak = heap = 0;
    }
  }
  result.frames = static_cast<int64_t>(player.runtime().frameCount());
  if (!script.flush()) throw std::runtime_error("cannot write " + result.script);
  return result;
}

bool SoakRun::flat(const Result& result) {
  const auto& resident = result.peakBytes;
  const auto& heap = result.peakHeapBytes;
  if (resident.size() < 2) return true;
  // The heap's peak is whatever screens happen to be up together, so the last
  // stretch is held to the highest before it: a leak outgrows them all.
  const double heapBefore = *std::max_element(heap.begin(), heap.end() - 1);
  return resident.back() <= resident.front() * 1.10 && heap.back() <= heapBefore * 1.10;
}
