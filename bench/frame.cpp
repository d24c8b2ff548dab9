// The cost of one frame of a scene of 1,000 nodes, each with a small component,
// against the same scene where every node also shows an image: with the pointer
// idle, with the pointer held and moving, and with every image turning each
// frame (so nothing can be reused). Each is timed in turn with the plain scene
// in the same iteration: `vs_components` is the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using Clock = std::chrono::steady_clock;

// A little work per frame, like a typical screen component that checks its state.
class Ticker : public engine::ComponentOf<Ticker> {
 public:
  void update() override { ++ticks; }
  int ticks = 0;
};

// Turns its node a little every frame.
class Spinner : public engine::ComponentOf<Spinner> {
 public:
  void update() override { rect().localEulerAngles.z += 1.0f; }
};

enum class Scene { Components, Images, SpinningImages };
enum class Pointer { Idle, Moving };

void buildScene(engine::Scene& scene, int nodes, Scene kind) {
  engine::Node& canvas = scene.createRoot("Canvas");
  canvas.addComponent<engine::Canvas>();
  for (int i = 0; i < nodes; ++i) {
    // Ten groups of a hundred, so the tree has some depth.
    engine::Node& parent = i % 100 == 0 ? canvas.addChild("group" + std::to_string(i / 100))
                                         : *canvas.children().back();
    engine::Node& node = parent.addChild("node" + std::to_string(i));
    node.rect().place({0, 0}, {30.0f + (i % 30) * 35, 30.0f + (i / 30) * 55}, {30, 50});
    node.addComponent<Ticker>();
    if (kind == Scene::Components) continue;
    node.addComponent<engine::Image>();
    if (kind == Scene::SpinningImages) node.addComponent<Spinner>();
  }
}

class ScenePlayer {
 public:
  ScenePlayer(int nodes, Scene kind, Pointer pointer) : pointer_(pointer) {
    const std::string name = "FrameBench" + std::to_string(static_cast<int>(kind));
    engine::SceneManager::registerScene(name, [=](engine::Scene& s) { buildScene(s, nodes, kind); });
    player_.loadScene(name);
    player_.step();
    if (pointer == Pointer::Moving) player_.queueInput({engine::InputEvent::Kind::Press, {540, 960}});
    player_.step();
  }
  void frame() {
    if (pointer_ == Pointer::Moving) {
      moved_ = !moved_;
      player_.queueInput({engine::InputEvent::Kind::Move, {moved_ ? 541.0f : 539.0f, 960}});
    }
    player_.step();
  }

 private:
  engine::Player player_;
  Pointer pointer_;
  bool moved_ = false;
};

double secondsOf(ScenePlayer& player) {
  const auto start = Clock::now();
  player.frame();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void frames(benchmark::State& state, Scene kind, Pointer pointer) {
  engine::Log::setEcho(false);
  const int nodes = static_cast<int>(state.range(0));
  ScenePlayer measured(nodes, kind, pointer);
  ScenePlayer plain(nodes, Scene::Components, Pointer::Idle);
  double measuredSeconds = 0, plainSeconds = 0;
  long allocations = 0;
  bool plainFirst = false;
  for (auto _ : state) {
    // In turns, so neither scene always runs in the caches the other left.
    plainFirst = !plainFirst;
    if (plainFirst) plainSeconds += secondsOf(plain);
    const long before = g_allocations;
    const double seconds = secondsOf(measured);
    allocations += g_allocations - before;
    measuredSeconds += seconds;
    if (!plainFirst) plainSeconds += secondsOf(plain);
    state.SetIterationTime(seconds);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["nodes"] = nodes;
  state.counters["us_per_frame"] = measuredSeconds / iterations * 1e6;
  state.counters["components_us"] = plainSeconds / iterations * 1e6;
  state.counters["vs_components"] = measuredSeconds / plainSeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
}

void BM_FrameComponentsOnly(benchmark::State& state) { frames(state, Scene::Components, Pointer::Idle); }
void BM_FrameImagesPointerIdle(benchmark::State& state) { frames(state, Scene::Images, Pointer::Idle); }
void BM_FrameImagesPointerMoving(benchmark::State& state) {
  frames(state, Scene::Images, Pointer::Moving);
}
void BM_FrameImagesSpinning(benchmark::State& state) {
  frames(state, Scene::SpinningImages, Pointer::Idle);
}

BENCHMARK(BM_FrameComponentsOnly)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameImagesPointerIdle)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameImagesPointerMoving)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameImagesSpinning)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
