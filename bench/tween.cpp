// The cost per active tween per frame, with 10,000 tweens running: the tween step
// alone, and whole frames of the same scene with and without the tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "tween/Tweener.h"
#include "tween/Tweens.h"

// Counts heap allocations, to show the tween step makes none once running.
#include "bench/AllocationCount.h"

namespace {

constexpr int kTweensPerNode = 4;
constexpr float kForever = 1e6f;  // no tween completes while measured

// NODES panels under a canvas; with TWEENS, four tweens of different kinds on each.
void playTweens(engine::Player& player, int nodes, bool tweens) {
  engine::SceneManager::registerScene("TweenBench", [nodes](engine::Scene& scene) {
    engine::Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < nodes; ++i) canvas.addChild("panel" + std::to_string(i)).addComponent<engine::CanvasGroup>();
  });
  player.loadScene("TweenBench");
  player.step();
  if (!tweens) return;
  for (const auto& child : player.runtime().scene()->roots().front()->children()) {
    engine::RectTransform& rect = child->rect();
    tween::anchoredPosition(rect, {100, 200}, kForever);
    tween::scale(rect, {2, 2, 2}, kForever).setEase(tween::Ease::OutBounce);
    tween::localRotation(rect, {0, 0, 90}, kForever).setEase(tween::Ease::OutElastic);
    tween::alpha(*child->getComponent<engine::CanvasGroup>(), 0, kForever);
  }
  player.step();
}

void perTween(benchmark::State& state, int tweens) {
  state.counters["tweens"] = tweens;
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * tweens,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStep(benchmark::State& state) {
  engine::Log::setEcho(false);
  const int nodes = static_cast<int>(state.range(0)) / kTweensPerNode;
  engine::Player player;
  playTweens(player, nodes, true);
  engine::Runtime& runtime = player.runtime();
  tween::Tweener& tweener = tween::Tweener::current();
  const long allocationsBefore = g_allocations;
  for (auto _ : state) tweener.onFrame(runtime);
  state.counters["allocs_per_step"] =
      static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
  perTween(state, tween::activeCount());
}

// Whole frames of the same scene; the difference between the two is what the tweens cost.
void BM_FrameWithTweens(benchmark::State& state) {
  engine::Log::setEcho(false);
  const bool tweens = state.range(1) != 0;
  engine::Player player;
  playTweens(player, static_cast<int>(state.range(0)) / kTweensPerNode, tweens);
  for (auto _ : state) player.step();
  state.counters["tweens"] = tween::activeCount();
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000);
}

BENCHMARK(BM_TweenStep)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTweens)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
