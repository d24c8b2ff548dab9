// Heap allocations in an idle frame of every scene of the app, run as the
// headless program runs it (an offscreen renderer recording each frame): each
// scene is loaded, left for five seconds to finish its opening moves, then
// counted over two seconds of frames. An idle frame should allocate nothing;
// `us_per_frame` is what such a frame costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "bench/AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/Player.h"

namespace {

void idleFrames(benchmark::State& state, const std::string& scene) {
  engine::Log::setEcho(false);
  engine::PlayerOptions options;
  options.seed = 1;
  engine::Player player(options);
  engine::HeadlessHost::attachRenderer(player);
  player.loadScene(scene);
  player.stepSeconds(5);
  long allocations = 0;
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const long before = g_allocations;
    const auto start = std::chrono::steady_clock::now();
    player.stepSeconds(2);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += g_allocations - before;
    frames += engine::Player::framesFor(2, options.fps);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["us_per_frame"] = seconds / static_cast<double>(frames) * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  AppStartup::prepare();
  registerAppScenes();
  for (const std::string& scene : engine::SceneManager::sceneNames())
    benchmark::RegisterBenchmark(("BM_IdleFrame/" + scene).c_str(),
                                 [scene](benchmark::State& state) { idleFrames(state, scene); })
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
