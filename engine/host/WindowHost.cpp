/*
 * Drives a player from a desktop or device window through SDL. Each frame drains the event queue,
 * brings the screen size in line with the window and then steps the player by the time measured
 * since the last frame. The static run wraps this for a whole program: it builds the host, loads
 * the first scene, loops until something ends it and gives the exit code.
 */
#include "engine/host/WindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/host/FrameStats.h"
#include "engine/host/HeapPolicy.h"
#include "engine/render/WindowRenderer.h"

namespace engine {

namespace {
// A stall (a dragged window, a breakpoint) must not become one giant step.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kFrameSecondsWithoutVsync = 1.0 / 60;

void setInputHints() {
  // The first two hints stop SDL from making mouse events out of touches and touches out of mouse
  // events, so one gesture is not seen twice. The third delivers Android's back button as a key
  // event instead of letting it leave the app.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Without a display SDL falls back to drivers that show nothing; a window
// there would run unseen for ever, unless someone asked for it (tests do).
void requireVisibleVideo() {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy the dummy driver passes, because it was named; with the variable
  // unset the same driver throws.
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested))
    throw std::runtime_error("there is no display (SDL could only start its \"" + driver +
                             "\" video driver)");
}

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
}
}  // namespace

WindowHost::WindowHost(PlayerOptions options, int windowWidth, int windowHeight,
                       const std::string& title, WindowRenderer::Sizing sizing) {
  // This runs before the window is made, so a missing display ends the constructor early with a
  // clear message.
  requireVisibleVideo();
  setInputHints();
  auto renderer = std::make_unique<WindowRenderer>(title, windowWidth, windowHeight, sizing);
  // The plain pointer is taken before ownership moves to the player, and is valid only as long as
  // the player keeps this renderer.
  renderer_ = renderer.get();
  const Vec2 output = renderer->outputSize();
  // The player gets the size of the drawable in pixels, which can differ from the window size
  // asked for.
  options.screenWidth = static_cast<int>(output.x);
  options.screenHeight = static_cast<int>(output.y);
  options.realtime = false;  // the window's own clock paces it
  player_ = std::make_unique<Player>(options);
  player_->setRenderer(std::move(renderer));
  followWindowSize();
}

WindowHost::~WindowHost() = default;

void WindowHost::followWindowSize() {
  const Vec2 window = renderer_->windowSize();
  const Vec2 output = renderer_->outputSize();
  input_.setSizes(static_cast<int>(window.x), static_cast<int>(window.y),
                  static_cast<int>(output.x), static_cast<int>(output.y));
  Runtime& runtime = player_->runtime();
  // This is called each frame, so the runtime is told only of a real change.
  if (runtime.screenWidth() != static_cast<int>(output.x) ||
      runtime.screenHeight() != static_cast<int>(output.y))
    runtime.setScreenSize(static_cast<int>(output.x), static_cast<int>(output.y));
}

void WindowHost::takeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The rest of the queue is still drained after a quit; frame then returns before it steps the
    // player.
    if (event.type == SDL_QUIT) closed_ = true;
    if (event.type == SDL_WINDOWEVENT) renderer_->repaint();
    if (auto input = input_.translate(event)) player_->queueInput(*input);
  }
}

bool WindowHost::frame(double deltaTime) {
  takeEvents();
  if (closed_) return false;
  followWindowSize();
  player_->step(deltaTime);
  return !player_->quitRequested();
}

void WindowHost::run(std::optional<double> timeLimit) {
  double last = seconds();
  // The first frame has no predecessor to measure from, so it is given a nominal 1/60 s.
  double deltaTime = kFrameSecondsWithoutVsync;
  while (frame(deltaTime)) {
    // The limit counts the runtime's time, not the wall clock, so the two drift apart when a long
    // stall is shortened below.
    if (timeLimit && player_->runtime().time() >= *timeLimit) return;
    if (!renderer_->hasVsync()) {
      const double spent = seconds() - last;
      // Without vsync nothing else holds the loop back. A frame that took 6 ms leaves 10.67 ms,
      // which the cast cuts to a 10 ms delay.
      if (spent < kFrameSecondsWithoutVsync)
        SDL_Delay(static_cast<Uint32>((kFrameSecondsWithoutVsync - spent) * 1000));
    }
    const double now = seconds();
    // The clock is read after the delay, so the step includes it. A stall of 2 s gives a step of
    // 0.25 s, and the rest is dropped, since last moves on to now.
    deltaTime = std::min(now - last, kMaxFrameSeconds);
    last = now;
  }
}

int WindowHost::run(const ProgramOptions& options, const std::string& firstScene,
                    const std::string& program, const Texture* icon) {
  PlayerOptions playerOptions;
  playerOptions.fps = options.fps;
  playerOptions.seed = options.seed;
  std::unique_ptr<WindowHost> host;
  try {
    host = std::make_unique<WindowHost>(playerOptions, options.screenWidth.value_or(kDefaultWidth),
                                        options.screenHeight.value_or(kDefaultHeight), program);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s (run with --headless where there is no display)\n",
                 program.c_str(), e.what());
    return 1;
  }
  if (icon) host->renderer().setIcon(*icon);
  HeapPolicy::separateBigBlocks();
  host->player().setReturnMemoryAfterLoads(true);
  FrameStats stats;
  if (options.stats) host->player().setStats(&stats);
  // Exit code 2 means that the first scene did not load, while 1 above means that the window could
  // not be opened.
  if (!host->player().loadScene(firstScene)) return 2;
  host->run(options.seconds);
  if (options.stats) std::printf("%s\n", stats.summary().c_str());
  return 0;
}

}  // namespace engine
