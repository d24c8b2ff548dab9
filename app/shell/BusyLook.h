#pragma once

namespace engine {
class Button;
}

// Shows on a button that its press would be ignored for now, while an
// animation runs: the button is dimmed, and it still takes the tap, so that
// nothing under it does. Disabled buttons look grey instead (engine::Button).
class BusyLook {
 public:
  static constexpr float kBusyAlpha = 0.45f;

  static void show(engine::Button& button, bool busy);
  static bool shown(const engine::Button& button);
};
