/*
 * Folds a frame's batch of events into one state and answers static queries from it. sample()
 * replays the batch in order, so position and held flags show where it ended, while the pressed
 * and released flags show what occurred within it.
 */
#include "engine/core/Input.h"

#include "engine/core/Runtime.h"

namespace engine {

void InputState::sample(const std::vector<InputEvent>& events) {
  // Only the per-frame flags are reset; pointer, held and escapeHeld carry over, so a key kept
  // down stays held through frames without events.
  pressed = released = escapePressed = escapeReleased = false;
  pointerEvents.clear();
  for (const InputEvent& event : events) {
    const bool ofPointer = event.kind == InputEvent::Kind::Press ||
                           event.kind == InputEvent::Kind::Move ||
                           event.kind == InputEvent::Kind::Release;
    if (ofPointer) pointerEvents.push_back(event);
    switch (event.kind) {
      case InputEvent::Kind::Press:
        pointer = event.position;
        pressed = held = true;
        break;
      case InputEvent::Kind::Move: pointer = event.position; break;
      case InputEvent::Kind::Release:
        pointer = event.position;
        // A press and release in one batch leave pressed and released both true, but held false.
        held = false;
        released = true;
        break;
      case InputEvent::Kind::EscapeDown: escapePressed = escapeHeld = true; break;
      case InputEvent::Kind::EscapeUp:
        escapeHeld = false;
        escapeReleased = true;
        break;
    }
  }
}

namespace {
// With no current runtime the queries read a static default state, so the returned reference stays
// valid.
const InputState& state() {
  static const InputState none;
  Runtime* runtime = Runtime::current();
  return runtime ? runtime->input() : none;
}
}  // namespace

Vec2 Input::pointerPosition() { return state().pointer; }
bool Input::pointerPressedThisFrame() { return state().pressed; }
bool Input::pointerHeld() { return state().held; }
bool Input::pointerReleasedThisFrame() { return state().released; }
bool Input::escapePressedThisFrame() { return state().escapePressed; }
bool Input::escapeReleasedThisFrame() { return state().escapeReleased; }

}  // namespace engine
