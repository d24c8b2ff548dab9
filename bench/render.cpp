// Render cost of one frame on the offscreen target: a 1080 x 1920 canvas with
// 200 images (half plain colour, half a glyph sprite) and 50 labels, recorded
// and painted, against the same canvas empty (clearing it) in the same run:
// the two frames taken in turn, so a noisy moment weighs on both, and the ratio
// is that of their medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/RenderGrid.h"
#include "engine/core/Log.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"

using namespace engine;

namespace {

// A player showing the grid, with its offscreen renderer.
struct GridPlayer {
  Player player;
  OffscreenRenderer* renderer = nullptr;

  GridPlayer(int images, int labels) {
    const std::string name = bench::registerGrid(images, labels);
    auto offscreen = std::make_unique<OffscreenRenderer>(1080, 1920);
    renderer = offscreen.get();
    player.setRenderer(std::move(offscreen));
    player.loadScene(name);
    player.step();  // labels are rasterised once, here
  }
  void frame() {
    renderer->onFrame(player.runtime());
    renderer->paint();
  }
};

double millisecondsOf(GridPlayer& grid) {
  const auto start = std::chrono::steady_clock::now();
  grid.frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_RenderFrame200Images50Labels(benchmark::State& state) {
  Log::setEcho(false);
  GridPlayer empty(0, 0);
  GridPlayer grid(200, 50);
  std::vector<double> emptyMs, gridMs;
  for (auto _ : state) {
    gridMs.push_back(millisecondsOf(grid));
    state.PauseTiming();
    emptyMs.push_back(millisecondsOf(empty));
    state.ResumeTiming();
  }
  state.counters["frameMs"] = median(gridMs);
  state.counters["emptyFrameMs"] = median(emptyMs);
  state.counters["xEmpty"] = median(gridMs) / median(emptyMs);
}

// Recording alone: what a headless frame costs when nobody takes a screenshot.
void BM_RecordOnly200Images50Labels(benchmark::State& state) {
  Log::setEcho(false);
  GridPlayer grid(200, 50);
  for (auto _ : state) grid.renderer->onFrame(grid.player.runtime());
}

}  // namespace

BENCHMARK(BM_RenderFrame200Images50Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordOnly200Images50Labels)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
