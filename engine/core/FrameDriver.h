#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"

namespace engine {

struct PlayerOptions {
  int fps = 60;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<uint64_t> seed;
  bool realtime = false;  // pace fixed-clock frames to the wall clock
};

// Drives a runtime frame by frame: on a fixed clock of 1/fps, or with the
// frame time a host gives it, with queued input and taps on nodes by path.
// The host's Player is one that also draws, takes screenshots and counts its
// frames; the tests of the layers below it drive their scenes with this.
class FrameDriver {
 public:
  explicit FrameDriver(PlayerOptions options = {});
  virtual ~FrameDriver();
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  Runtime& runtime() { return *runtime_; }
  const Runtime& runtime() const { return *runtime_; }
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
  // Frames that SECONDS takes at FPS, rounded; a duration too long to count
  // in frames gives the most an int holds.
  static int framesFor(double seconds, int fps);

  // Input; each call queues what happened and runs the frame that sees it.
  // Once the time is up no frame will see it, and it is not kept.
  void queueInput(InputEvent event);
  void press(Vec2 point);
  void move(Vec2 point);
  void release();
  void tap(Vec2 point);  // press, then release, over two frames
  // Taps the centre of a node's world rect; false with a reason if there is none.
  bool tap(const std::string& path, std::string* error = nullptr);
  // Presses at the first point, moves along the points over SECONDS, releases
  // at the last; cut short when the time is up or the app quits.
  void drag(const std::vector<Vec2>& points, double seconds);
  // Escape (Android back) down in one frame and up in the next; apps act on the release.
  void keyEscape();
  void pressEscape();
  void releaseEscape();

  Node* find(const std::string& path, std::string* error = nullptr) const;

  bool quitRequested() const { return runtime_->quitRequested(); }
  Vec2 pointer() const { return pointer_; }

 protected:
  // One frame of the runtime; the Player measures it and follows scene changes.
  virtual void runFrame(double deltaTime, const std::vector<InputEvent>& input);
  static double wallSeconds();

 private:
  void pace();

  PlayerOptions options_;
  std::unique_ptr<Runtime> runtime_;
  std::vector<InputEvent> pendingInput_;
  std::vector<InputEvent> frameInput_;  // this frame's, taken from pendingInput_
  Vec2 pointer_;
  double wallClockStart_ = 0;
  std::optional<double> timeLimit_;
};

}  // namespace engine
