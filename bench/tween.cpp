// The cost per running tween per frame with 64,000 tweens on 32,000 panels (an
// anchored-position tween with the default out-quad ease and a scale tween with
// out-bounce on each), against a bare loop that evaluates the same eases over
// plain structs, timed in turn within each iteration: `vs_bare` is the ratio.
// Then whole frames of the same scene with and without the tweens. The
// allocation counters show that running tweens allocate nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "tween/Ease.h"
#include "tween/Tweener.h"
#include "tween/Tweens.h"

#include "bench/AllocationCount.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;
using engine::Vec3;

constexpr int kTweensPerPanel = 2;
constexpr float kForever = 1e6f;  // no tween completes while measured

// PANELS panels under a canvas; with TWEENS, the two tweens on each.
void playTweens(engine::Player& player, int panels, bool tweens) {
  engine::SceneManager::registerScene("TweenBench", [panels](engine::Scene& scene) {
    engine::Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < panels; ++i) canvas.addChild("panel" + std::to_string(i));
  });
  player.loadScene("TweenBench");
  player.step();
  if (!tweens) return;
  for (const auto& child : player.runtime().scene()->roots().front()->children()) {
    engine::RectTransform& rect = child->rect();
    tween::anchoredPosition(rect, {100, 200}, kForever);
    tween::scale(rect, {2, 2, 2}, kForever).setEase(tween::Ease::OutBounce);
  }
  player.step();  // every tween has read its start and taken a step
}

// The same work without an engine: the two eases over plain structs.
struct PlainPanel {
  Vec2 anchoredPosition;
  Vec3 localScale{1, 1, 1};
};
template <class V>
struct PlainTween {
  V* value;
  V from, to;
  double start;
  float duration;
};

class BareLoop {
 public:
  explicit BareLoop(int panels) : panels_(static_cast<size_t>(panels)) {
    for (PlainPanel& panel : panels_) {
      positions_.push_back(
          {&panel.anchoredPosition, panel.anchoredPosition, {100, 200}, 0, kForever});
      scales_.push_back({&panel.localScale, panel.localScale, {2, 2, 2}, 0, kForever});
    }
  }
  void step(double deltaTime) {
    clock_ += deltaTime;
    run(positions_, tween::Ease::OutQuad);
    run(scales_, tween::Ease::OutBounce);
  }

 private:
  template <class V>
  void run(std::vector<PlainTween<V>>& tweens, tween::Ease ease) {
    for (PlainTween<V>& t : tweens) {
      const float progress = static_cast<float>((clock_ - t.start) / t.duration);
      *t.value = engine::lerp(t.from, t.to, tween::evaluate(ease, progress));
    }
    benchmark::ClobberMemory();
  }

  std::vector<PlainPanel> panels_;
  std::vector<PlainTween<Vec2>> positions_;
  std::vector<PlainTween<Vec3>> scales_;
  double clock_ = 0;
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_TweenStep(benchmark::State& state) {
  engine::Log::setEcho(false);
  const int panels = static_cast<int>(state.range(0)) / kTweensPerPanel;
  engine::Player player;
  playTweens(player, panels, true);
  engine::Runtime& runtime = player.runtime();
  tween::Tweener& tweener = *tween::Tweener::find();
  BareLoop bare(panels);
  const int running = tween::activeCount();
  double tweenSeconds = 0, bareSeconds = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long allocationsBefore = g_allocations;
    const auto start = Clock::now();
    tweener.onFrame(runtime);
    const double seconds = secondsSince(start);
    allocations += g_allocations - allocationsBefore;
    const auto bareStart = Clock::now();
    bare.step(runtime.deltaTime());
    bareSeconds += secondsSince(bareStart);
    tweenSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["tweens"] = running;
  state.counters["ns_per_tween"] = tweenSeconds / steps / running * 1e9;
  state.counters["bare_ns"] = bareSeconds / steps / running * 1e9;
  state.counters["vs_bare"] = tweenSeconds / bareSeconds;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}

// Whole frames of the same scene; the difference between the two is what the tweens cost.
void BM_FrameWithTweens(benchmark::State& state) {
  engine::Log::setEcho(false);
  const bool tweens = state.range(1) != 0;
  engine::Player player;
  playTweens(player, static_cast<int>(state.range(0)) / kTweensPerPanel, tweens);
  const long allocationsBefore = g_allocations;
  for (auto _ : state) player.step();
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations - allocationsBefore) /
                                       static_cast<double>(state.iterations());
  state.counters["tweens"] = tween::activeCount();
}

BENCHMARK(BM_TweenStep)->Arg(64000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTweens)->Args({64000, 0})->Args({64000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
