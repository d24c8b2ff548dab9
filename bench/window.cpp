// The program's window on a real X display at 1080 x 1920: a virtual one (Xvfb,
// started for the run through xvfb-run when there is no display), with SDL's
// software renderer and with its OpenGL one (llvmpipe under Xvfb). Every
// sample runs in a child process of its own; the figures are medians of the
// rounds (a benchmark's iterations), and a baseline runs in turn with its
// sample in every round.
//
//   BM_StaticScreen/SCENE/RENDERER   the app's own loop, paced as the program
//     runs it, on a screen at rest for 3 s: `core_share` (of one core, the whole
//     process, goal under 0.05), `fps` (frames run) and `painted_fps`.
//   BM_TracingDrag/RENDERER          frames of the tracing practice while a held
//     finger crosses the widest letter's canvas, 0.4 s a way: `mean_ms` (goal
//     5) and `p99_ms` (goal 8); `painted_share`, the screen's share painted a
//     frame, and `bounds_share`, the share of the one rect bounding those parts.
//   BM_ReadingFrame/RENDERER         painted frames of the reading lesson while
//     its three letters grow and shrink (Next every second): `mean_ms` (goal
//     3.5), `p99_ms`; `repaint_ms`, the lesson at rest painted anyway;
//     `painted_share` and `bounds_share` as for the drag.
//   BM_SceneLoad/SCENE/RENDERER      SCENE asked for from the main menu: the
//     frame that loads and first shows it, `load_ms` (goal 16), the worst
//     of the five after, `after_ms`, and the worst of the menu's intro before
//     it (its first frame, the menu's own load, left out), `intro_ms`.
//   BM_StartUp/AUDIO/RENDERER        exec of build/hijaiyah to its splash's
//     first presented frame, against a bare SDL2 program exec'd to its window's
//     first presented frame (bench_preload_first_present.so times both from the
//     inside): `ms`, `bare_ms`, `vs_bare` (goal 1.3), and the processes' own
//     time on the processor, `cpu_ms`, `bare_cpu_ms`; without an audio device
//     (none) and with SDL's dummy one.
//
// Frame times are wall times of whole frames (events, the frame, painting,
// presenting) with vsync off, so they hold the work and no wait for the display.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/AppScenes.h"
#include "app/shell/AppStartup.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/LetterTracing.h"
#include "bench/ChildRun.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/host/WindowHost.h"
#include "engine/render/WindowRenderer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kFrame = 1.0 / 60;
constexpr const char* kBareWindowFlag = "--bare-window";
const char* const kRenderers[] = {"software", "opengl"};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

fs::path buildFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A window of the app in a child process, with RENDERER; VSYNC off times work alone.
std::unique_ptr<engine::WindowHost> openWindow(const char* renderer, bool vsync) {
  engine::Log::setEcho(false);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
  if (!vsync) SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  engine::PlayerOptions options;
  options.seed = 7;
  auto host = std::make_unique<engine::WindowHost>(options, kWidth, kHeight, "bench");
  host->player().setReturnMemoryAfterLoads(true);
  return host;
}

void frames(engine::WindowHost& host, int count) {
  for (int i = 0; i < count; ++i) host.frame(kFrame);
}

// Wall time of one frame of the window, in milliseconds.
double timedFrame(engine::WindowHost& host) {
  const auto start = Clock::now();
  host.frame(kFrame);
  return secondsSince(start) * 1e3;
}

struct FrameTimes {
  double mean = 0, p99 = 0;
  // Pixels painted a frame as a share of the screen: the changed parts
  // (PaintDamage's rects), and the one rect that bounds them all, which is
  // the least a painter of a single bounding rect would paint.
  double paintedShare = 0, boundsShare = 0;
};

// The shares of the screen the window's last damage covers, in parts and bounded.
std::pair<double, double> damageShares(engine::WindowHost& host) {
  double parts = 0;
  SDL_Rect bounds{0, 0, 0, 0};
  for (const SDL_Rect& rect : host.renderer().drawer().lastDamage()) {
    parts += static_cast<double>(rect.w) * rect.h;
    if (bounds.w == 0) bounds = rect;
    else SDL_UnionRect(&bounds, &rect, &bounds);
  }
  const engine::Vec2 size = host.renderer().outputSize();
  const double screen = static_cast<double>(size.x) * size.y;
  return {parts / screen, static_cast<double>(bounds.w) * bounds.h / screen};
}

FrameTimes summarise(const std::vector<double>& times) {
  FrameTimes summary;
  for (double t : times) summary.mean += t;
  summary.mean /= std::max<size_t>(1, times.size());
  summary.p99 = bench::percentile(times, 0.99);
  return summary;
}

// ---- a screen at rest ----

struct Rest {
  double coreShare, fps, paintedFps;
};

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Rest restingScreen(const char* renderer, const std::string& scene, double settleSeconds) {
  auto host = openWindow(renderer, true);
  host->player().loadScene(scene);
  host->run(settleSeconds);
  const double startTime = host->player().runtime().time();
  const uint64_t startFrames = host->player().runtime().frameCount();
  const long startPainted = host->renderer().presentedFrames();
  const double startCpu = cpuSeconds();
  const auto start = Clock::now();
  host->run(startTime + 3);
  const double wall = secondsSince(start);
  return {(cpuSeconds() - startCpu) / wall,
          static_cast<double>(host->player().runtime().frameCount() - startFrames) / wall,
          static_cast<double>(host->renderer().presentedFrames() - startPainted) / wall};
}

// ---- tracing ----

// The picker cell of the letter whose first form has the widest canvas.
std::string widestLetterCell() {
  auto* latihan = engine::findObjectOfType<LatihanMenulis2>();
  size_t widest = 0;
  float width = 0;
  for (size_t i = 0; latihan && i < latihan->letterTracingCollections.size(); ++i) {
    const LetterTracing* first = latihan->letterTracingCollections[i].form(0);
    if (!first) continue;
    const engine::Node* canvas = first->node().find("canvas");
    if (canvas && canvas->rect().sizeDelta.x > width) {
      width = canvas->rect().sizeDelta.x;
      widest = i;
    }
  }
  return "huruf" + std::to_string(widest);
}

// The live exercise's canvas corners on the screen.
std::array<engine::Vec3, 4> liveCanvas(engine::Player& player) {
  engine::Node* area = player.find("Canvas/paintingCanvas/drawContainer");
  for (const auto& child : area->children())
    if (child->alive())
      if (engine::Node* canvas = child->find("canvas")) return canvas->rect().worldCorners();
  return {};
}

FrameTimes tracingDrag(const char* renderer) {
  auto host = openWindow(renderer, false);
  engine::Player& player = host->player();
  player.loadScene("TracingPractice");
  frames(*host, 30);
  if (!player.tap(widestLetterCell())) _exit(1);
  frames(*host, 60);
  const auto corners = liveCanvas(player);
  const float y = (corners[0].y + corners[1].y) / 2;
  const engine::Vec2 left{corners[0].x + 20, y}, right{corners[2].x - 20, y};
  constexpr int kFramesAWay = 24;
  player.queueInput({engine::InputEvent::Kind::Press, left});
  frames(*host, 1);
  std::vector<double> times;
  double painted = 0, bounded = 0;
  for (int way = 0; way < 12; ++way)
    for (int i = 1; i <= kFramesAWay; ++i) {
      const float t = static_cast<float>(i) / kFramesAWay;
      const engine::Vec2 at = way % 2 ? engine::lerp(right, left, t) : engine::lerp(left, right, t);
      player.queueInput({engine::InputEvent::Kind::Move, at});
      if (way == 0) {  // the first way warms up
        host->frame(kFrame);
        continue;
      }
      times.push_back(timedFrame(*host));
      const auto [parts, bounds] = damageShares(*host);
      painted += parts;
      bounded += bounds;
    }
  FrameTimes summary = summarise(times);
  summary.paintedShare = painted / times.size();
  summary.boundsShare = bounded / times.size();
  return summary;
}

// ---- reading ----

struct Reading {
  FrameTimes painted;
  double repaintMs;
};

Reading readingFrames(const char* renderer) {
  auto host = openWindow(renderer, false);
  engine::Player& player = host->player();
  player.loadScene("ReadingLesson");
  frames(*host, 120);
  player.tap("tigaHurufBtn");
  frames(*host, 120);
  std::vector<double> painted;
  double parts = 0, bounds = 0;
  for (int set = 0; set < 8; ++set) {
    player.tap("nextBtn");
    for (int i = 0; i < 60; ++i) {
      const double ms = timedFrame(*host);
      if (!host->renderer().presentedLastFrame() || set == 0) continue;
      painted.push_back(ms);
      const auto shares = damageShares(*host);
      parts += shares.first;
      bounds += shares.second;
    }
  }
  frames(*host, 180);  // at rest
  std::vector<double> repaints;
  for (int i = 0; i < 60; ++i) {
    host->renderer().repaint();
    repaints.push_back(timedFrame(*host));
  }
  FrameTimes frames = summarise(painted);
  frames.paintedShare = parts / std::max<size_t>(1, painted.size());
  frames.boundsShare = bounds / std::max<size_t>(1, painted.size());
  return {frames, summarise(repaints).mean};
}

// ---- scene loads ----

struct Load {
  double loadMs, afterMs, introMs;
};

// Out of line, so that callgrind counts the load frame alone, or the frames after:
// valgrind --tool=callgrind --toggle-collect='*loadFrame*' build/bench_window ...
// (or '*worstFrameAfter*').
[[gnu::noinline]] double loadFrame(engine::WindowHost& host) { return timedFrame(host); }

[[gnu::noinline]] double worstFrameAfter(engine::WindowHost& host) {
  double worst = 0;
  for (int i = 0; i < 5; ++i) worst = std::max(worst, timedFrame(host));
  return worst;
}

Load sceneLoad(const char* renderer, const std::string& scene) {
  auto host = openWindow(renderer, false);
  engine::Player& player = host->player();
  player.loadScene("MainMenu");
  host->frame(kFrame);
  double intro = 0;
  for (int i = 1; i < 60; ++i) intro = std::max(intro, timedFrame(*host));
  player.runtime().requestSceneLoad(scene);
  const double loadMs = loadFrame(*host);
  const double after = worstFrameAfter(*host);
  return {loadMs, after, intro};
}

// ---- start-up ----

// The bare SDL2 program: a window as the app opens it, cleared and presented.
int bareWindow() {
  // As the app draws with SDL's software renderer: into a plain framebuffer.
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  if (driver && std::strcmp(driver, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_Quit();
  return 0;
}

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

struct StartUp {
  double seconds = -1;    // from before the program is started to the return of its first present
  double cpuSeconds = 0;  // the program's own, all its threads
};

// PROGRAM (ARGS[0]) started and timed to its first present; seconds -1 when it did not present.
StartUp untilFirstPresent(const std::vector<std::string>& args, const char* renderer,
                          const char* audio) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const std::string preload = (buildFolder() / "bench_preload_first_present.so").string();
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const double start = monotonicSeconds();
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    setenv("LD_PRELOAD", preload.c_str(), 1);
    setenv("HIJAIYAH_BENCH_PRESENT_FD", std::to_string(pipeEnds[1]).c_str(), 1);
    setenv("SDL_RENDER_DRIVER", renderer, 1);
    if (audio) setenv("SDL_AUDIODRIVER", audio, 1);
    else unsetenv("SDL_AUDIODRIVER");
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  int64_t presented = 0;
  const bool got = read(pipeEnds[0], &presented, sizeof presented) == sizeof presented;
  close(pipeEnds[0]);
  rusage usage{};
  wait4(child, nullptr, 0, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return {got ? presented * 1e-9 - start : -1, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// ---- the benchmarks ----

template <class Sample>
std::vector<Sample> samples(benchmark::State& state, auto measure) {
  std::vector<Sample> taken;
  for (auto _ : state) {
    const auto sample = bench::inChild(measure);
    if (!sample) {
      state.SkipWithError("a child process failed");
      return {};
    }
    taken.push_back(*sample);
    state.SetIterationTime(1);
  }
  return taken;
}

template <class Sample, class Field>
double medianOf(const std::vector<Sample>& taken, Field field) {
  std::vector<double> values;
  for (const Sample& sample : taken) values.push_back(field(sample));
  return bench::median(values);
}

void staticScreen(benchmark::State& state, const char* renderer, std::string scene, double settle) {
  const auto taken = samples<Rest>(state, [=] { return restingScreen(renderer, scene, settle); });
  if (taken.empty()) return;
  state.counters["core_share"] = medianOf(taken, [](const Rest& r) { return r.coreShare; });
  state.counters["fps"] = medianOf(taken, [](const Rest& r) { return r.fps; });
  state.counters["painted_fps"] = medianOf(taken, [](const Rest& r) { return r.paintedFps; });
}

void tracing(benchmark::State& state, const char* renderer) {
  const auto taken = samples<FrameTimes>(state, [=] { return tracingDrag(renderer); });
  if (taken.empty()) return;
  state.counters["mean_ms"] = medianOf(taken, [](const FrameTimes& t) { return t.mean; });
  state.counters["p99_ms"] = medianOf(taken, [](const FrameTimes& t) { return t.p99; });
  state.counters["painted_share"] =
      medianOf(taken, [](const FrameTimes& t) { return t.paintedShare; });
  state.counters["bounds_share"] =
      medianOf(taken, [](const FrameTimes& t) { return t.boundsShare; });
}

void reading(benchmark::State& state, const char* renderer) {
  const auto taken = samples<Reading>(state, [=] { return readingFrames(renderer); });
  if (taken.empty()) return;
  state.counters["mean_ms"] = medianOf(taken, [](const Reading& r) { return r.painted.mean; });
  state.counters["p99_ms"] = medianOf(taken, [](const Reading& r) { return r.painted.p99; });
  state.counters["repaint_ms"] = medianOf(taken, [](const Reading& r) { return r.repaintMs; });
  state.counters["painted_share"] =
      medianOf(taken, [](const Reading& r) { return r.painted.paintedShare; });
  state.counters["bounds_share"] =
      medianOf(taken, [](const Reading& r) { return r.painted.boundsShare; });
}

void loading(benchmark::State& state, const char* renderer, std::string scene) {
  const auto taken = samples<Load>(state, [=] { return sceneLoad(renderer, scene); });
  if (taken.empty()) return;
  state.counters["load_ms"] = medianOf(taken, [](const Load& l) { return l.loadMs; });
  state.counters["after_ms"] = medianOf(taken, [](const Load& l) { return l.afterMs; });
  state.counters["intro_ms"] = medianOf(taken, [](const Load& l) { return l.introMs; });
}

void startUp(benchmark::State& state, const char* renderer, const char* audio) {
  const std::vector<std::string> app{(buildFolder() / "hijaiyah").string(), "--screen",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight)};
  const std::vector<std::string> bare{(buildFolder() / "bench_window").string(), kBareWindowFlag};
  std::vector<double> appSeconds, bareSeconds, appCpu, bareCpu;
  for (auto _ : state) {
    const StartUp a = untilFirstPresent(app, renderer, audio);
    const StartUp b = untilFirstPresent(bare, renderer, audio);
    if (a.seconds < 0 || b.seconds < 0) {
      state.SkipWithError("a program did not present a frame");
      return;
    }
    appSeconds.push_back(a.seconds);
    bareSeconds.push_back(b.seconds);
    appCpu.push_back(a.cpuSeconds);
    bareCpu.push_back(b.cpuSeconds);
    state.SetIterationTime(a.seconds);
  }
  state.counters["ms"] = bench::median(appSeconds) * 1e3;
  state.counters["bare_ms"] = bench::median(bareSeconds) * 1e3;
  state.counters["vs_bare"] = bench::median(appSeconds) / bench::median(bareSeconds);
  state.counters["cpu_ms"] = bench::median(appCpu) * 1e3;
  state.counters["bare_cpu_ms"] = bench::median(bareCpu) * 1e3;
}

void registerAll() {
  auto add = [](const std::string& name, int rounds, auto fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Iterations(rounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  for (const char* r : kRenderers) {
    const std::string suffix = std::string("/") + r;
    add("BM_StaticScreen/MainMenu" + suffix, 3,
        [=](benchmark::State& s) { staticScreen(s, r, "MainMenu", 8); });
    add("BM_StaticScreen/ReadingLesson" + suffix, 3,
        [=](benchmark::State& s) { staticScreen(s, r, "ReadingLesson", 3); });
    add("BM_TracingDrag" + suffix, 5, [=](benchmark::State& s) { tracing(s, r); });
    add("BM_ReadingFrame" + suffix, 5, [=](benchmark::State& s) { reading(s, r); });
    for (const std::string& scene : engine::SceneManager::sceneNames())
      add("BM_SceneLoad/" + scene + suffix, 5, [=](benchmark::State& s) { loading(s, r, scene); });
    add("BM_StartUp/none" + suffix, 15, [=](benchmark::State& s) { startUp(s, r, nullptr); });
    add("BM_StartUp/dummy" + suffix, 15, [=](benchmark::State& s) { startUp(s, r, "dummy"); });
  }
}

// Runs this program again under a virtual X display, when there is none.
int underXvfb(int argc, char** argv) {
  std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                          const_cast<char*>("-s"),
                          const_cast<char*>("-screen 0 1080x1920x24 -nolisten tcp")};
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  args.push_back(const_cast<char*>(self.c_str()));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  setenv("HIJAIYAH_BENCH_XVFB", "1", 1);
  execvp("xvfb-run", args.data());
  std::fprintf(stderr,
               "bench_window needs an X display or xvfb-run (Debian's xvfb); nothing measured\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kBareWindowFlag) == 0) return bareWindow();
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("HIJAIYAH_BENCH_XVFB")) return underXvfb(argc, argv);
  AppStartup::prepare();
  registerAppScenes();
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
