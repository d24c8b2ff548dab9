// The tracing practice's worst frame, in the real scene: the first form of the
// letter whose canvas is widest is up, and the held pointer crosses that whole
// canvas in one frame, nearly a thousand stamps of the exercise's brush. A
// frame's cost to the CPU is the frame itself, the renderer's recording of
// what to draw, and one upload of the canvas; all three are measured. The
// shape mask is in the drawn scene: the canvas is multiplied over the faint
// letter and a cover picture made when the exercise was created hides what
// lies off the letter, so it is drawn by the GPU and costs the frame no work
// of its own.
//
// Beside it: the same frame if every stamp uploaded the canvas, the frame that
// brings up the next form (a new exercise and its mask), and a frame at rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/scenes/TracingPracticeScene.h"
#include "app/shell/AppStartup.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/LetterTracing.h"
#include "bench/AllocationCount.h"
#include "bench/FigureReporter.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RawImage.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The scene on a headless player that records every frame as a window would,
// with the widest letter picked.
class Practice {
 public:
  Practice() {
    engine::SceneManager::registerScene("TracingBench", TracingPracticeScene::build);
    auto offscreen = std::make_unique<engine::OffscreenRenderer>(1080, 1920);
    player_.setRenderer(std::move(offscreen));
    player_.loadScene("TracingBench");
    player_.step();
    latihan_ = engine::findObjectOfType<LatihanMenulis2>();
    cell_ = "huruf" + std::to_string(widestLetter());
    if (!player_.tap(cell_)) throw std::runtime_error("no " + cell_ + " in the grid");
    player_.stepSeconds(0.6);
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    gpu_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    uploads_ = std::make_unique<engine::TextureCache>();
  }

  engine::Player& player() { return player_; }
  // The picker cell that brings the letter up again.
  const std::string& cell() const { return cell_; }
  LatihanMenulis2& latihan() { return *latihan_; }

  // The live exercise's canvas and where it lies on the screen.
  const std::shared_ptr<engine::Texture>& canvas() {
    engine::Node* area = player_.find("Canvas/paintingCanvas/drawContainer");
    for (const auto& child : area->children())
      if (child->alive()) {
        canvasNode_ = child->find("canvas");
        canvas_ = canvasNode_->getComponent<engine::RawImage>()->texture;
      }
    return canvas_;
  }
  std::array<engine::Vec3, 4> area() {
    canvas();
    return canvasNode_->rect().worldCorners();
  }

  // What the renderer does with a changed texture once per painted frame.
  void upload(const std::shared_ptr<engine::Texture>& texture) { uploads_->get(*gpu_, texture); }

 private:
  // The letter whose first form has the widest canvas.
  size_t widestLetter() const {
    size_t widest = 0;
    float width = 0;
    auto& letters = latihan_->letterTracingCollections;
    for (size_t i = 0; i < letters.size(); ++i) {
      const LetterTracing* first = letters[i].form(0);
      if (!first) continue;
      const engine::Node* canvas = first->node().find("canvas");
      if (canvas && canvas->rect().sizeDelta.x > width) {
        width = canvas->rect().sizeDelta.x;
        widest = i;
      }
    }
    return widest;
  }

  engine::Player player_;
  std::string cell_;
  LatihanMenulis2* latihan_ = nullptr;
  std::shared_ptr<engine::Texture> canvas_;
  engine::Node* canvasNode_ = nullptr;
  engine::SurfacePtr surface_;
  engine::RendererPtr gpu_;
  std::unique_ptr<engine::TextureCache> uploads_;
};

enum class Upload { OncePerFrame, PerStamp };

// Each iteration is one frame in which the held pointer crosses the canvas.
void crossingFrames(benchmark::State& state, Upload upload) {
  Practice practice;
  const auto corners = practice.area();
  const float y = (corners[0].y + corners[1].y) / 2;
  const engine::Vec2 left{corners[0].x + 1, y}, right{corners[2].x - 1, y};
  practice.player().press(left);
  // Once across, so the canvas has its place in the upload cache.
  practice.player().move(right);
  practice.upload(practice.canvas());
  bool toRight = false;
  long stamps = 0;
  double worst = 0;
  // The same exercise all along: its canvas is looked up once, so the
  // allocations counted are the frames' own.
  const std::shared_ptr<engine::Texture> canvas = practice.canvas();
  const AllocationCounter allocations;
  for (auto _ : state) {
    const int before = canvas->applyCount();
    const auto start = Clock::now();
    practice.player().move(toRight ? right : left);
    const int applied = canvas->applyCount() - before;
    if (upload == Upload::PerStamp) {
      for (int i = 0; i < applied; ++i) {
        canvas->apply();  // a new version, so the cache uploads again
        practice.upload(canvas);
      }
    } else {
      practice.upload(canvas);
    }
    worst = std::max(worst, millisecondsSince(start));
    stamps += applied;
    toRight = !toRight;
  }
  state.counters["stamps/frame"] = static_cast<double>(stamps) / state.iterations();
  state.counters["worst_ms"] = worst;
  allocations.report(state);
}

void BM_CrossingFrame(benchmark::State& state) { crossingFrames(state, Upload::OncePerFrame); }
void BM_CrossingFrameUploadPerStamp(benchmark::State& state) {
  crossingFrames(state, Upload::PerStamp);
}

// The frame in which a finished form gives way to the next one, half a second
// after the form came up (a letter's first form, after a tap in the picker,
// is counted too).
void BM_NextFormFrame(benchmark::State& state) {
  Practice practice;
  double worst = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    practice.latihan().OnComplete();
    practice.player().step();
    practice.upload(practice.canvas());
    worst = std::max(worst, millisecondsSince(start));
    state.PauseTiming();
    if (!practice.player().find("Canvas/paintingCanvas")->activeSelf())
      practice.player().tap(practice.cell());
    // The child traces the form a while, as the next one is made ready.
    practice.player().stepSeconds(0.5);
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst;
}

void BM_RestingFrame(benchmark::State& state) {
  Practice practice;
  const AllocationCounter allocations;
  for (auto _ : state) practice.player().step();
  allocations.report(state);
}

BENCHMARK(BM_CrossingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossingFrameUploadPerStamp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NextFormFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestingFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The worst frame against its goals.
void printGoals(const FigureReporter& figures) {
  const auto frame = figures.seconds("BM_CrossingFrame");
  const auto perStamp = figures.seconds("BM_CrossingFrameUploadPerStamp");
  const auto worst = figures.counter("BM_CrossingFrame", "worst_ms");
  if (!frame || !perStamp || !worst || *frame <= 0) return;
  std::printf("worst tracing frame: %.2f ms mean, %.2f ms at worst (goal: under 4 ms)\n",
              *frame * 1e3, *worst);
  std::printf("upload per stamp / worst tracing frame: %.1f x (goal: at least 50 x)\n",
              *perStamp / *frame);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::setEcho(false);
  AppStartup::prepare();
  // The frames measured are the child's tracing, not the strokes shown first.
  engine::Settings::global().set("tracing.demo", false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printGoals(reporter);
  benchmark::Shutdown();
  return 0;
}
