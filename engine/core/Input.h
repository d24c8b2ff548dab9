#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One thing that happened to the pointer or the keys between two frames.
struct InputEvent {
  enum class Kind { Press, Move, Release, EscapeDown, EscapeUp };
  Kind kind;
  Vec2 position;  // screen pixels, origin lower-left, y up
};

// The input state sampled at the start of a frame.
struct InputState {
  Vec2 pointer;
  bool pressed = false;        // went down this frame
  bool held = false;           // is down now
  bool released = false;       // went up this frame
  bool escapePressed = false;  // went down this frame
  bool escapeHeld = false;
  bool escapeReleased = false;  // went up this frame: what the app acts on
  // The pointer's presses, moves and releases since the last frame, in order:
  // a device may deliver several in one frame (a quick tap, a fast swipe), and
  // the state above keeps only where they ended.
  std::vector<InputEvent> pointerEvents;

  void sample(const std::vector<InputEvent>& events);
};

// The primary pointer (mouse, or the first touch) and the Escape / back key.
class Input {
 public:
  static Vec2 pointerPosition();
  static bool pointerPressedThisFrame();
  static bool pointerHeld();
  static bool pointerReleasedThisFrame();
  static bool escapePressedThisFrame();
  static bool escapeReleasedThisFrame();
};

}  // namespace engine
