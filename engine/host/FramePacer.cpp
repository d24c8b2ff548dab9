#include "engine/host/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void sleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
}  // namespace

FramePacer::FramePacer(double periodSeconds, Clock clock, Sleep sleep)
    : period_(periodSeconds > 0 ? periodSeconds : 1.0 / 60),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)),
      sleep_(sleep ? std::move(sleep) : Sleep(sleepSeconds)) {}

void FramePacer::frameDone(bool presented, bool vsync) {
  const double now = clock_();
  if (presented && vsync && trustsVsync_) {
    // The display held this frame back; does it really?
    quickPresents_ = lastPresent_ >= 0 && now - lastPresent_ < period_ / 2 ? quickPresents_ + 1 : 0;
    if (quickPresents_ >= kProbeFrames) trustsVsync_ = false;
    lastPresent_ = now;
    due_ = now + period_;
    return;
  }
  lastPresent_ = -1;
  quickPresents_ = 0;
  waitOwnPeriod(now);
}

void FramePacer::waitOwnPeriod(double now) {
  if (now < due_) {
    sleep_(due_ - now);
    now = due_;
  }
  // On time, the next frame is due a period after this one was; late, a
  // period from now, without a burst to catch up.
  due_ = std::max(due_, now) + period_;
}

}  // namespace engine
