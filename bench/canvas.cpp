// The drawing canvas's worst frame: a 1080 x 1080 canvas with the default brush
// while the pointer crosses its whole width in one frame (about 1,000 stamps).
// Beside it: the same frame if every stamp uploaded the whole canvas, the frame
// plus the one upload per frame that the renderer does, and a frame with no input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/writing/RawImageDrawer.h"
#include "bench/AllocationCount.h"
#include "bench/FigureReporter.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/host/SceneFixture.h"

namespace {

constexpr int kSide = 1080;

// A full-screen square canvas on a square screen, one screen pixel per canvas pixel.
struct TracingCanvas {
  TracingCanvas() {
    engine::PlayerOptions options;
    options.screenWidth = options.screenHeight = kSide;
    player = testing_support::playScene(
        [this](engine::Scene& scene) {
          engine::Node& root = scene.createRoot("Canvas");
          root.addComponent<engine::Canvas>().referenceResolution = {kSide, kSide};
          engine::Node& node = root.addChild("canvas");
          node.rect().stretch();
          image = &node.addComponent<engine::RawImage>();
          node.addComponent<RawImageDrawer>();
        },
        options);
    player->step();
  }

  engine::Texture& canvas() const { return *image->texture; }

  std::unique_ptr<engine::Player> player;
  engine::RawImage* image = nullptr;
};

enum class Upload { None, OncePerFrame, PerStamp };

// Every iteration is one frame in which the held pointer crosses the canvas.
void crossingFrames(benchmark::State& state, Upload upload) {
  TracingCanvas rig;
  std::vector<uint8_t> uploadBuffer(static_cast<size_t>(kSide) * kSide * 4);
  const engine::Vec2 left{0, kSide / 2.0f};
  const engine::Vec2 right{kSide - 1.0f, kSide / 2.0f};
  rig.player->press(left);
  bool toRight = true;
  long stamps = 0;
  double worst = 0;
  const AllocationCounter allocations;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const int appliesBefore = rig.canvas().applyCount();
    rig.player->move(toRight ? right : left);
    const int applies = rig.canvas().applyCount() - appliesBefore;
    const int uploads = upload == Upload::PerStamp       ? applies
                        : upload == Upload::OncePerFrame ? 1
                                                         : 0;
    for (int i = 0; i < uploads; ++i) {
      std::memcpy(uploadBuffer.data(), rig.canvas().bytes(), uploadBuffer.size());
      benchmark::ClobberMemory();
    }
    worst = std::max(
        worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                   .count());
    stamps += applies;
    toRight = !toRight;
  }
  state.counters["stamps/frame"] = static_cast<double>(stamps) / state.iterations();
  state.counters["worst_ms"] = worst;
  allocations.report(state);
}

void BM_CrossingFrame(benchmark::State& state) { crossingFrames(state, Upload::None); }
void BM_CrossingFrameOneUpload(benchmark::State& state) {
  crossingFrames(state, Upload::OncePerFrame);
}
void BM_CrossingFrameUploadPerStamp(benchmark::State& state) {
  crossingFrames(state, Upload::PerStamp);
}

void BM_IdleFrame(benchmark::State& state) {
  TracingCanvas rig;
  const AllocationCounter allocations;
  for (auto _ : state) rig.player->step();
  allocations.report(state);
}

BENCHMARK(BM_CrossingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossingFrameOneUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossingFrameUploadPerStamp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The ratio of two benchmarks' times, when both ran.
void printRatio(const FigureReporter& figures, const char* label, const std::string& over,
                const std::string& under) {
  const auto a = figures.seconds(over), b = figures.seconds(under);
  if (a && b && *b > 0) std::printf("%-42s %10.1f x\n", label, *a / *b);
}

void printRatios(const FigureReporter& figures) {
  printRatio(figures, "upload per stamp / one upload per frame", "BM_CrossingFrameUploadPerStamp",
             "BM_CrossingFrameOneUpload");
  printRatio(figures, "upload per stamp / crossing frame", "BM_CrossingFrameUploadPerStamp",
             "BM_CrossingFrame");
  printRatio(figures, "crossing frame / idle frame", "BM_CrossingFrame", "BM_IdleFrame");
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
