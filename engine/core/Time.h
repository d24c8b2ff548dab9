#pragma once

#include <cstdint>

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
};

}  // namespace engine
