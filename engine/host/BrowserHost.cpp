#include "engine/host/BrowserHost.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/host/WindowHost.h"
#include "engine/render/WindowRenderer.h"

namespace engine {

namespace {
// A tab in the background gets no frames; coming back must not be one giant step.
constexpr double kMaxFrameSeconds = 0.25;

std::unique_ptr<BrowserHost>& running() {
  static std::unique_ptr<BrowserHost> host;
  return host;
}

// SDL names the page after its window; it keeps the name the page has.
EM_JS(char*, browser_page_title, (), { return allocateUTF8(document.title); });

std::string pageTitle() {
  char* title = browser_page_title();
  std::string copy = title;
  std::free(title);
  return copy;
}

// The canvas's size in the device's pixels: the size the page's style lays it
// out at, times the pixel ratio.
void canvasPixels(int& width, int& height) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  width = std::max(1, static_cast<int>(cssWidth * ratio));
  height = std::max(1, static_cast<int>(cssHeight * ratio));
}
}  // namespace

BrowserHost::BrowserHost(std::unique_ptr<WindowHost> window, std::string firstScene)
    : window_(std::move(window)), firstScene_(std::move(firstScene)) {}

BrowserHost::~BrowserHost() = default;

BrowserHost* BrowserHost::current() { return running().get(); }

Player& BrowserHost::player() { return window_->player(); }

bool BrowserHost::start(const PlayerOptions& options, const std::string& firstScene,
                        const std::string& openingScene) {
  int width = 0, height = 0;
  canvasPixels(width, height);
  std::unique_ptr<WindowHost> window;
  try {
    // A window as big as the canvas's pixels: SDL's software renderer, which
    // would otherwise draw at the page's points, draws at the device's pixels too.
    window = std::make_unique<WindowHost>(options, width, height, pageTitle(),
                                          WindowRenderer::Sizing::Pixels);
  } catch (const std::exception& e) {
    Log::error(std::string("The app cannot draw in this page: ") + e.what());
    return false;
  }
  running().reset(new BrowserHost(std::move(window), firstScene));
  BrowserHost& host = *running();
  host.player().setStats(&host.stats_);
  if (!host.player().loadScene(openingScene.empty() ? firstScene : openingScene)) return false;
  host.lastFrameMs_ = emscripten_get_now();
  // 0 frames a second: the browser's animation frames; returning keeps the page alive.
  emscripten_set_main_loop_arg(&BrowserHost::onAnimationFrame, &host, 0, false);
  return true;
}

void BrowserHost::onAnimationFrame(void* host) { static_cast<BrowserHost*>(host)->frame(); }

void BrowserHost::followCanvas() {
  int width = 0, height = 0;
  canvasPixels(width, height);
  SDL_Window* window = window_->renderer().window();
  int shownWidth = 0, shownHeight = 0;
  SDL_GetWindowSize(window, &shownWidth, &shownHeight);
  if (width != shownWidth || height != shownHeight) SDL_SetWindowSize(window, width, height);
}

void BrowserHost::frame() {
  followCanvas();  // a turned phone, a resized window, a zoom
  const double now = emscripten_get_now();
  const double deltaTime = std::clamp((now - lastFrameMs_) / 1000.0, 0.0, kMaxFrameSeconds);
  lastFrameMs_ = now;
  if (!window_->frame(deltaTime)) {
    if (!player().quitRequested()) return emscripten_cancel_main_loop();  // the page is going
    startAgain();
  }
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame']());
  }
}

void BrowserHost::startAgain() {
  Log::info("The app quit; a page stays open, so it starts again at " + firstScene_);
  player().runtime().clearQuitRequest();
  player().loadScene(firstScene_);
}

void BrowserHost::back() {
  player().queueInput({InputEvent::Kind::EscapeDown, {}});
  player().queueInput({InputEvent::Kind::EscapeUp, {}});
}

}  // namespace engine

// What the page's script may call (Module.ccall or Module._NAME).
extern "C" {

// The live tree as JSON (TreeDump), for the page's tests; empty before start.
EMSCRIPTEN_KEEPALIVE const char* engine_tree_json() {
  static std::string text;
  engine::BrowserHost* host = engine::BrowserHost::current();
  text = host ? host->player().dump().dump() : std::string();
  return text.c_str();
}

// {"frames", "meanMs", "p99Ms"} of the player's work per frame since the last reset.
EMSCRIPTEN_KEEPALIVE const char* engine_frame_stats_json() {
  static std::string text;
  engine::BrowserHost* host = engine::BrowserHost::current();
  if (!host) return "";
  const engine::FrameStats& stats = host->stats();
  text = nlohmann::json{{"frames", stats.frames()},
                        {"meanMs", stats.meanSeconds() * 1000},
                        {"p99Ms", stats.percentileSeconds(0.99) * 1000}}
             .dump();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void engine_reset_frame_stats() {
  if (engine::BrowserHost* host = engine::BrowserHost::current()) host->resetStats();
}

// The browser's back button.
EMSCRIPTEN_KEEPALIVE void engine_back() {
  if (engine::BrowserHost* host = engine::BrowserHost::current()) host->back();
}

// An error of the page's own script, into the app's log (and so its error reports).
EMSCRIPTEN_KEEPALIVE void engine_log_page_error(const char* text) {
  engine::Log::error(std::string("The page: ") + text);
}
}
