// The first frame of a headless run of the reading lesson (the program's
// headless host with its offscreen renderer, running one frame and ending),
// against a bare SDL2 program with the dummy video driver that opens a
// 1080 x 1920 window, clears and presents one frame and quits. Each sample
// runs in a fresh child process, so nothing is cached from an earlier one;
// `vs_bare_sdl` is the ratio of the two medians.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "engine/core/Log.h"
#include "engine/host/CommandLine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/Player.h"
#include "engine/render/OffscreenRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs FN in a child process and returns the seconds it took there.
template <class Fn>
double secondsInChild(Fn fn) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const auto start = Clock::now();
    fn();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (write(pipeEnds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  double seconds = 0;
  const bool read_ = read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void lessonFirstFrame() {
  engine::Log::setEcho(false);
  AppStartup::prepare();
  AppStartup::configureApplication();
  registerAppScenes();
  engine::ProgramOptions options;
  options.headless = true;
  options.seconds = 1.0 / options.fps;
  engine::HeadlessHost::run(options, "ReadingLesson");
}

// The same first frame on a player of its own, painted in full as a window
// would paint it (a headless frame that nothing looks at is only recorded).
void lessonFirstFramePainted() {
  engine::Log::setEcho(false);
  AppStartup::prepare();
  AppStartup::configureApplication();
  registerAppScenes();
  engine::Player player;
  auto offscreen = std::make_unique<engine::OffscreenRenderer>(1080, 1920);
  engine::OffscreenRenderer& renderer = *offscreen;
  player.setRenderer(std::move(offscreen));
  if (!player.loadScene("ReadingLesson")) _exit(1);
  player.step();
  renderer.paint();
}

void bareSdlFirstFrame() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1080, 1920, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) _exit(1);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

template <class Fn>
void firstFrames(benchmark::State& state, Fn lessonFrame) {
  std::vector<double> lesson, bare;
  for (auto _ : state) {
    const double seconds = secondsInChild(lessonFrame);
    if (seconds < 0) {
      state.SkipWithError("the headless run of the reading lesson failed");
      return;
    }
    lesson.push_back(seconds);
    bare.push_back(secondsInChild(bareSdlFirstFrame));
    state.SetIterationTime(seconds);
  }
  state.counters["lesson_ms"] = median(lesson) * 1e3;
  state.counters["bare_sdl_ms"] = median(bare) * 1e3;
  state.counters["vs_bare_sdl"] = median(lesson) / median(bare);
}

void BM_FirstFrameReadingLesson(benchmark::State& state) { firstFrames(state, lessonFirstFrame); }
void BM_FirstFramePainted(benchmark::State& state) { firstFrames(state, lessonFirstFramePainted); }

BENCHMARK(BM_FirstFrameReadingLesson)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramePainted)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
