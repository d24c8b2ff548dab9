// The cost of one frame of a scene of 1,000 nodes, each with a small component,
// against the same scene where every node also shows an image: with the pointer
// idle, with the pointer held and moving, and with every image turning each
// frame (so nothing can be reused). `vs_components` is the ratio to the plain
// scene. Each scene is built and timed in a child process forked from the same
// state, in turns with the plain one: built in one process, whichever scene is
// made second gets the tidier heap and runs up to a third faster. Frames are
// timed by the thread's own clock, so other work on the machine does not count.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

constexpr int kNodes = 1000;
constexpr int kFrames = 2000;
constexpr int kRounds = 15;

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

void buildScene(engine::Scene& scene, Scene kind) {
  engine::Node& canvas = scene.createRoot("Canvas");
  canvas.addComponent<engine::Canvas>();
  for (int i = 0; i < kNodes; ++i) {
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

// The time this thread has run: what the frames cost, whatever else shares the machine.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Sample {
  double secondsPerFrame;
  double allocationsPerFrame;
};

// Runs in a child: builds the scene, plays into it, then times kFrames frames.
Sample timeScene(Scene kind, Pointer pointer) {
  engine::Log::setEcho(false);
  engine::SceneManager::registerScene("FrameBench", [=](engine::Scene& s) { buildScene(s, kind); });
  engine::Player player;
  player.loadScene("FrameBench");
  player.stepFrames(10);
  if (pointer == Pointer::Moving) player.queueInput({engine::InputEvent::Kind::Press, {540, 960}});
  player.step();
  bool right = false;
  auto frame = [&] {
    if (pointer == Pointer::Moving) {
      right = !right;
      player.queueInput({engine::InputEvent::Kind::Move, {right ? 541.0f : 539.0f, 960}});
    }
    player.step();
  };
  for (int i = 0; i < 100; ++i) frame();
  const long allocations = g_allocations;
  const double start = threadSeconds();
  for (int i = 0; i < kFrames; ++i) frame();
  const double seconds = threadSeconds() - start;
  return {seconds / kFrames, static_cast<double>(g_allocations - allocations) / kFrames};
}

Sample inChild(Scene kind, Pointer pointer) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const Sample sample = timeScene(kind, pointer);
    _exit(write(pipeEnds[1], &sample, sizeof sample) == sizeof sample ? 0 : 1);
  }
  close(pipeEnds[1]);
  Sample sample{-1, -1};
  if (read(pipeEnds[0], &sample, sizeof sample) != sizeof sample) sample = {-1, -1};
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void frames(benchmark::State& state, Scene kind, Pointer pointer) {
  std::vector<double> measured, plain;
  double allocations = 0;
  for (auto _ : state) {
    const Sample sample = inChild(kind, pointer);
    const Sample baseline = inChild(Scene::Components, Pointer::Idle);
    if (sample.secondsPerFrame < 0 || baseline.secondsPerFrame < 0) {
      state.SkipWithError("a child process failed");
      return;
    }
    measured.push_back(sample.secondsPerFrame);
    plain.push_back(baseline.secondsPerFrame);
    allocations = std::max(allocations, sample.allocationsPerFrame);
    state.SetIterationTime(sample.secondsPerFrame);
  }
  state.counters["nodes"] = kNodes;
  state.counters["us_per_frame"] = median(measured) * 1e6;
  state.counters["components_us"] = median(plain) * 1e6;
  state.counters["vs_components"] = median(measured) / median(plain);
  state.counters["allocs_per_frame"] = allocations;
}

void BM_FrameComponentsOnly(benchmark::State& state) {
  frames(state, Scene::Components, Pointer::Idle);
}
void BM_FrameImagesPointerIdle(benchmark::State& state) {
  frames(state, Scene::Images, Pointer::Idle);
}
void BM_FrameImagesPointerMoving(benchmark::State& state) {
  frames(state, Scene::Images, Pointer::Moving);
}
void BM_FrameImagesSpinning(benchmark::State& state) {
  frames(state, Scene::SpinningImages, Pointer::Idle);
}

#define FRAME_BENCHMARK(name) \
  BENCHMARK(name)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMicrosecond)
FRAME_BENCHMARK(BM_FrameComponentsOnly);
FRAME_BENCHMARK(BM_FrameImagesPointerIdle);
FRAME_BENCHMARK(BM_FrameImagesPointerMoving);
FRAME_BENCHMARK(BM_FrameImagesSpinning);

}  // namespace

BENCHMARK_MAIN();
