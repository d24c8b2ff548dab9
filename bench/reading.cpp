// One frame of the reading lesson while a set of three letters grows in:
// headless without drawing, with the offscreen renderer recording the frame
// (a headless run that may take screenshots), and recording and painting it.
// The drawn frames are also given as a multiple of the headless frame,
// measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/reading/RozivorAdevudo.h"
#include "app/reading/RozivorAdevudoPageManager.h"
#include "app/scenes/ReadingLessonScene.h"
#include "app/shell/AppStartup.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"

namespace {

using Mode = RozivorAdevudo::Mode;

enum class Drawing { None, Record, RecordAndPaint };

// The lesson in three-letter mode, kept in the grow part of its chains.
class LessonPlayer {
 public:
  explicit LessonPlayer(Drawing drawing) : drawing_(drawing) {
    AppStartup::prepare();
    engine::SceneManager::registerScene("ReadingBench", ReadingLessonScene::build);
    if (drawing != Drawing::None) {
      auto offscreen = std::make_unique<engine::OffscreenRenderer>(1080, 1920);
      renderer_ = offscreen.get();
      player_.setRenderer(std::move(offscreen));
    }
    player_.loadScene("ReadingBench");
    player_.step();
    lesson_ = engine::findObjectOfType<RozivorAdevudo>();
    pages_ = engine::findObjectOfType<RozivorAdevudoPageManager>();
    settle();
    lesson_->SetMode(Mode::TIGA_HURUF);
    settle();
  }

  bool growing() const { return pages_->IsBusy(); }
  // A new set: its shrink is played here, so the frames that follow grow letters.
  void startGrowing() {
    lesson_->SetMode(Mode::TIGA_HURUF);
    player_.stepSeconds(3 * RozivorAdevudoPageManager::kShrinkSeconds + 0.05);
  }
  void frame() {
    player_.step();
    if (drawing_ == Drawing::RecordAndPaint) renderer_->paint();
  }

 private:
  void settle() {
    while (pages_->IsBusy()) player_.step();
  }

  Drawing drawing_;
  engine::Player player_;
  engine::OffscreenRenderer* renderer_ = nullptr;
  RozivorAdevudo* lesson_ = nullptr;
  RozivorAdevudoPageManager* pages_ = nullptr;
};

void growFrames(benchmark::State& state, LessonPlayer& lesson) {
  for (auto _ : state) {
    if (!lesson.growing()) {
      state.PauseTiming();
      lesson.startGrowing();
      state.ResumeTiming();
    }
    lesson.frame();
  }
}

double microsecondsPerGrowFrame(Drawing drawing, int frames) {
  LessonPlayer lesson(drawing);
  lesson.startGrowing();
  std::chrono::duration<double, std::micro> spent{0};
  for (int i = 0; i < frames; ++i) {
    if (!lesson.growing()) lesson.startGrowing();
    const auto start = std::chrono::steady_clock::now();
    lesson.frame();
    spent += std::chrono::steady_clock::now() - start;
  }
  return spent.count() / frames;
}

void runDrawn(benchmark::State& state, Drawing drawing) {
  engine::Log::setEcho(false);
  const double headless = microsecondsPerGrowFrame(Drawing::None, 2000);
  LessonPlayer lesson(drawing);
  lesson.startGrowing();
  growFrames(state, lesson);
  state.counters["headlessUs"] = headless;
  state.counters["xHeadless"] = microsecondsPerGrowFrame(drawing, 100) / headless;
}

void BM_GrowFrameHeadless(benchmark::State& state) {
  engine::Log::setEcho(false);
  LessonPlayer lesson(Drawing::None);
  lesson.startGrowing();
  growFrames(state, lesson);
}

void BM_GrowFrameRecorded(benchmark::State& state) { runDrawn(state, Drawing::Record); }
void BM_GrowFramePainted(benchmark::State& state) { runDrawn(state, Drawing::RecordAndPaint); }

}  // namespace

BENCHMARK(BM_GrowFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrowFrameRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrowFramePainted)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
