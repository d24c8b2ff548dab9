#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The running player's clock: a fixed step headless, real frame time in a window.
class Time {
 public:
  static double deltaTime();
  // Seconds since the player started, at the start of this frame.
  static double time();
  // Seconds since the current scene was loaded.
  static double timeSinceSceneLoad();
  static uint64_t frameCount();
  // The wall clock now, in the device's time zone, as strftime writes FORMAT
  // ("%Y-%m-%d"): the calendar day, which the frame clocks know nothing of.
  static std::string localNow(const char* format);
};

}  // namespace engine
