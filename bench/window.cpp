// Frames of the window at 1080 x 1920 with SDL's software renderer (the
// dummy video driver stands in for a display): the 200 images and 50 labels
// of the render benchmark, and the reading lesson. Each frame takes the window's
// events, runs the player, paints and presents: painted whole (repaint()), as a
// frame where everything moves would be; a window otherwise paints only what
// changed, and a still frame not at all. `fps` is the rate the window
// holds; `vs_60fps` is the frame time against the 16.7 ms that 60 fps allows.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "bench/RenderGrid.h"
#include "engine/core/Log.h"
#include "engine/host/WindowHost.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::WindowHost> openWindow() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Measured without waiting for the (simulated) vertical blank.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  engine::PlayerOptions options;
  options.seed = 7;
  return std::make_unique<engine::WindowHost>(options, 1080, 1920);
}

void windowFrames(benchmark::State& state, const std::string& scene) {
  engine::Log::setEcho(false);
  auto host = openWindow();
  host->player().loadScene(scene);
  for (int i = 0; i < 120; ++i) host->frame(1.0 / 60);  // past the scene's opening moves
  double spent = 0, worst = 0;
  for (auto _ : state) {
    host->renderer().repaint();
    const auto start = Clock::now();
    host->frame(1.0 / 60);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    spent += seconds;
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  const double mean = spent / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = mean * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["fps"] = 1 / mean;
  state.counters["vs_60fps"] = mean * 60;
}

void BM_WindowFrameGrid(benchmark::State& state) {
  windowFrames(state, bench::registerGrid(200, 50));
}

void BM_WindowFrameReadingLesson(benchmark::State& state) {
  AppStartup::prepare();
  registerAppScenes();
  windowFrames(state, "ReadingLesson");
}

BENCHMARK(BM_WindowFrameGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFrameReadingLesson)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
