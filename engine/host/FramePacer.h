#pragma once

#include <functional>

namespace engine {

// Keeps a window's frames to the display's rate. A frame presented with a
// vsync that really waits is paced by the display already; any other frame
// (not repainted, or presented where vsync is missing or never waits) is
// followed by a wait on our own clock until its period is over, so a still
// screen costs next to nothing. A vsync that does not hold back frames
// (presents come in much faster than the display's rate) is noticed and
// trusted no more.
class FramePacer {
 public:
  using Clock = std::function<double()>;  // seconds
  using Sleep = std::function<void(double seconds)>;

  // Real time and a real sleep, unless a test gives its own.
  explicit FramePacer(double periodSeconds, Clock clock = {}, Sleep sleep = {});

  // After a frame: PRESENTED with a display that waits (VSYNC) or not.
  void frameDone(bool presented, bool vsync);
  bool trustsVsync() const { return trustsVsync_; }
  double period() const { return period_; }

  // Presents this many in a row at under half the period each make a vsync
  // one that does not wait.
  static constexpr int kProbeFrames = 30;

 private:
  void waitOwnPeriod(double now);

  double period_;
  Clock clock_;
  Sleep sleep_;
  double due_ = 0;  // when the next frame may start on our own clock
  bool trustsVsync_ = true;
  double lastPresent_ = -1;
  int quickPresents_ = 0;
};

}  // namespace engine
