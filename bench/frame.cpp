// The cost of one frame of a scene of 1,000 nodes, each with a component.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

// A little work per frame, like a typical screen component.
class Spinner : public engine::ComponentOf<Spinner> {
 public:
  void update() override { rect().localEulerAngles.z += 1.0f; }
};

void buildScene(engine::Scene& scene, int nodes, bool withImages) {
  engine::Node& canvas = scene.createRoot("Canvas");
  canvas.addComponent<engine::Canvas>();
  for (int i = 0; i < nodes; ++i) {
    // Ten groups of a hundred, so the tree has some depth.
    engine::Node& parent = i % 100 == 0 ? canvas.addChild("group" + std::to_string(i / 100))
                                         : *canvas.children().back();
    engine::Node& node = parent.addChild("node" + std::to_string(i));
    node.addComponent<Spinner>();
    if (withImages) node.addComponent<engine::Image>();
  }
}

void frameOfScene(benchmark::State& state, bool withImages, bool pointerDown) {
  engine::Log::setEcho(false);
  const int nodes = static_cast<int>(state.range(0));
  engine::SceneManager::registerScene("Bench", [=](engine::Scene& s) { buildScene(s, nodes, withImages); });
  engine::Player player;
  player.loadScene("Bench");
  player.step();
  if (pointerDown) player.queueInput({engine::InputEvent::Kind::Press, {540, 960}});
  for (auto _ : state) {
    if (pointerDown) player.queueInput({engine::InputEvent::Kind::Move, {540, 960}});
    player.step();
  }
  state.counters["nodes"] = nodes;
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000);
}

void BM_FrameComponentsOnly(benchmark::State& state) { frameOfScene(state, false, false); }
void BM_FrameWithImages(benchmark::State& state) { frameOfScene(state, true, false); }
void BM_FrameWithImagesAndPointer(benchmark::State& state) { frameOfScene(state, true, true); }

BENCHMARK(BM_FrameComponentsOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithImages)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithImagesAndPointer)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
