#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/host/CommandLine.h"
#include "engine/host/Player.h"
#include "engine/host/WindowInput.h"
#include "engine/render/SdlVideo.h"
#include "engine/render/WindowRenderer.h"

namespace engine {

class Texture;

// Runs the player in a window: window events become input, the screen size
// follows the window, and frames take the real time between them.
class WindowHost {
 public:
  static constexpr int kDefaultWidth = 540;  // portrait, phone-shaped
  static constexpr int kDefaultHeight = 960;

  // Opens the window, titled TITLE; throws std::runtime_error when there is no display.
  WindowHost(PlayerOptions options, int windowWidth = kDefaultWidth,
             int windowHeight = kDefaultHeight, const std::string& title = {},
             WindowRenderer::Sizing sizing = WindowRenderer::Sizing::Points);
  ~WindowHost();

  Player& player() { return *player_; }
  WindowRenderer& renderer() { return *renderer_; }

  // Takes the pending window events, then runs one frame of DELTATIME seconds.
  // False once the window was closed or the app quit.
  bool frame(double deltaTime);
  // Frames until then (or until TIMELIMIT seconds have run), each with the
  // real time since the last one.
  void run(std::optional<double> timeLimit = std::nullopt);

  // The program's window mode: 0 when the window closes, the app quits or
  // --seconds have run. PROGRAM titles the window and names the program in
  // its messages; ICON, when given, is the window's icon.
  static int run(const ProgramOptions& options, const std::string& firstScene,
                 const std::string& program, const Texture* icon = nullptr);

 private:
  void takeEvents();
  void followWindowSize();

  SdlVideo video_;                      // first: events work while the player lives
  WindowRenderer* renderer_ = nullptr;  // owned by the player's runtime
  std::unique_ptr<Player> player_;
  WindowInput input_;
  bool closed_ = false;
};

}  // namespace engine
