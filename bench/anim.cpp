// Whole frames of a screen of animated panels: plain panels as the baseline,
// then the same panels with facades at rest, swinging, pulsing, or each with a
// queued call waiting on the panel before it. The difference to the baseline
// is what the per-frame loops and waits cost.
#include <benchmark/benchmark.h>

#include <string>

#include "app/anim/CanvasAnimation.h"
#include "app/anim/SwingAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"

namespace {

enum Load { kPlain, kAtRest, kSwinging, kFading, kQueued };

void playPanels(engine::Player& player, int panels, Load load) {
  engine::SceneManager::registerScene("AnimBench", [panels, load](engine::Scene& scene) {
    engine::Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < panels; ++i) {
      engine::Node& panel = canvas.addChild("panel" + std::to_string(i));
      panel.rect().place({0.5f, 0.5f}, {0, 0}, {200, 100});
      if (load == kPlain) continue;
      auto& facade = panel.addComponent<Lumovara::CanvasAnimation>();
      facade.addOrRemoveSlideAnimation();
      facade.addOrRemoveFadeAnimation();
      if (load == kSwinging)
        panel.addComponent<Lumovara::SwingAnimation>().direction = SwingDirection::HORIZONTAL;
    }
  });
  player.loadScene("AnimBench");
  player.step();
  const auto& children = player.runtime().scene()->roots().front()->children();
  Lumovara::CanvasAnimation* before = nullptr;
  for (const auto& child : children) {
    auto* facade = child->getComponent<Lumovara::CanvasAnimation>();
    if (!facade) continue;
    if (load == kFading) facade->autoFade();
    // Each waits for the one before, which never plays: the wait is tested every frame.
    if (load == kQueued && before)
      facade->slideIn(Lumovara::SlideAnimation::Posisi::ATAS, *before, false);
    before = facade;
  }
  player.step();
}

void BM_AnimatedPanelsFrame(benchmark::State& state, Load load) {
  engine::Log::setEcho(false);
  const int panels = static_cast<int>(state.range(0));
  engine::Player player;
  playPanels(player, panels, load);
  for (auto _ : state) player.step();
  state.counters["panels"] = panels;
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

BENCHMARK_CAPTURE(BM_AnimatedPanelsFrame, plain, kPlain)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnimatedPanelsFrame, at_rest, kAtRest)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnimatedPanelsFrame, swinging, kSwinging)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnimatedPanelsFrame, fading, kFading)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AnimatedPanelsFrame, queued, kQueued)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
