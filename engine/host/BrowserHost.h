#pragma once

#include <memory>
#include <string>

#include "engine/host/FrameStats.h"
#include "engine/host/Player.h"

namespace engine {

class WindowHost;

// Runs the player in a browser page, whose loop is the browser's: each
// animation frame runs one player frame with the real time since the last.
// The window is the page's canvas: the page's style sizes it and the window
// follows in the device's pixels, touch and mouse arriving as window events. A
// page cannot close itself, so when the app quits it starts again at its first
// scene; the browser's back button is Escape, as Android's is.
class BrowserHost {
 public:
  // Opens the canvas, loads OPENINGSCENE (empty: FIRSTSCENE, where the app
  // starts again after quitting) and hands the frames to the browser, then
  // returns. False, with the reason logged, when nothing can be drawn.
  static bool start(const PlayerOptions& options, const std::string& firstScene,
                    const std::string& openingScene = "");
  // The running host; nullptr before start().
  static BrowserHost* current();

  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  Player& player();
  // Escape down and up, for the next frame.
  void back();
  // The player's work in each frame since the last reset, for the page's benchmark.
  const FrameStats& stats() const { return stats_; }
  void resetStats() { stats_ = FrameStats(); }

 private:
  BrowserHost(std::unique_ptr<WindowHost> window, std::string firstScene);
  static void onAnimationFrame(void* host);
  void frame();
  void followCanvas();
  void startAgain();

  std::unique_ptr<WindowHost> window_;
  std::string firstScene_;
  FrameStats stats_;
  double lastFrameMs_ = 0;
  bool firstFrameShown_ = false;
};

}  // namespace engine
