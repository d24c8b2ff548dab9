#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"

namespace engine {

class FrameStats;
class Renderer;

struct PlayerOptions {
  int fps = 60;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<uint64_t> seed;
  bool realtime = false;  // pace fixed-clock frames to the wall clock
};

// Owns the frame loop. A host (the program, a test, a browser's loop) steps it
// one frame at a time; headless it runs on a fixed clock of 1/fps per frame.
class Player {
 public:
  explicit Player(PlayerOptions options = {});
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  Runtime& runtime() { return *runtime_; }
  const PlayerOptions& options() const { return options_; }
  double fixedDeltaTime() const { return 1.0 / options_.fps; }

  // Loads a scene before the next frame; false (and an error line) for an unknown name.
  bool loadScene(const std::string& name);

  // Frames stop running once the clock reaches LIMIT seconds (--seconds), even
  // in the middle of a wait, a tap or a drag.
  void setTimeLimit(std::optional<double> limit) { timeLimit_ = limit; }
  bool timeUp() const;

  // One frame on the fixed clock, or with the given frame time (a window); none
  // once the time is up.
  void step();
  void step(double deltaTime);
  void stepFrames(int frames);
  void stepSeconds(double seconds);
  static int framesFor(double seconds, int fps);

  // Input; each call queues what happened and runs the frame that sees it.
  void queueInput(InputEvent event) { pendingInput_.push_back(event); }
  void press(Vec2 point);
  void move(Vec2 point);
  void release();
  void tap(Vec2 point);  // press, then release, over two frames
  // Taps the centre of a node's world rect; false with a reason if there is none.
  bool tap(const std::string& path, std::string* error = nullptr);
  // Frames that SECONDS takes at FPS; a duration too long to count in frames
  // gives -1.
  static long long checkedFramesFor(double seconds, int fps);
  // Presses at the first point, moves along the points over SECONDS, releases at the last.
  void drag(const std::vector<Vec2>& points, double seconds);
  // Escape (Android back) down in one frame and up in the next; apps act on the release.
  void keyEscape();
  void pressEscape();
  void releaseEscape();

  Node* find(const std::string& path, std::string* error = nullptr) const;
  nlohmann::json dump() const;

  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer* renderer() const { return renderer_; }
  // Writes the last drawn frame; false, with the reason in REASON and the log,
  // without a renderer or when the file cannot be written.
  bool screenshot(const std::string& path, std::string* reason = nullptr);

  // Every frame from now on adds its time to STATS (nullptr: none), which must outlive the player.
  void setStats(FrameStats* stats) { stats_ = stats; }
  // After a frame that changed the scene, the heap's free pages go back to the
  // system (HeapPolicy); the program's hosts turn this on.
  void setReturnMemoryAfterLoads(bool on) { returnMemoryAfterLoads_ = on; }

  bool quitRequested() const { return runtime_->quitRequested(); }
  Vec2 pointer() const { return pointer_; }

 private:
  void pace();

  PlayerOptions options_;
  std::unique_ptr<Runtime> runtime_;
  Renderer* renderer_ = nullptr;
  std::vector<InputEvent> pendingInput_;
  Vec2 pointer_;
  double wallClockStart_ = 0;
  std::optional<double> timeLimit_;
  FrameStats* stats_ = nullptr;
  bool returnMemoryAfterLoads_ = false;
};

}  // namespace engine
