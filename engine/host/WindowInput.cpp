/*
 * Reduces SDL's mouse, touch and key events to a single pointer and an escape key. At most one of
 * the left mouse button and one finger holds the pointer at a time, and the two held states decide
 * which events pass. Positions from both sources go through the same 0..1 window fraction before
 * they become output pixels, so setSizes has to be kept current.
 */
#include "engine/host/WindowInput.h"

#include <algorithm>

namespace engine {

void WindowInput::setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
  // Sizes are kept at 1 or more, so that a window reported as 0 wide cannot cause a division by
  // zero.
  windowWidth_ = static_cast<float>(std::max(1, windowWidth));
  windowHeight_ = static_cast<float>(std::max(1, windowHeight));
  outputWidth_ = static_cast<float>(std::max(1, outputWidth));
  outputHeight_ = static_cast<float>(std::max(1, outputHeight));
}

Vec2 WindowInput::fromWindow(float x, float y) const {
  // In a 540x960 window with a 1080x1920 output, a click at (270, 240) is the fraction (0.5, 0.25)
  // and lands at (540, 1440).
  return fromTouch(x / windowWidth_, y / windowHeight_);
}

Vec2 WindowInput::fromTouch(float x, float y) const {
  // SDL counts y down from the top, the engine up from the bottom, hence the flip.
  return {x * outputWidth_, (1.0f - y) * outputHeight_};
}

std::optional<InputEvent> WindowInput::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return mouse(event);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return finger(event);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      // A held key repeats its down event; only the first one counts.
      if ((key != SDLK_ESCAPE && key != SDLK_AC_BACK) || event.key.repeat) return std::nullopt;
      return InputEvent{
          event.type == SDL_KEYUP ? InputEvent::Kind::EscapeUp : InputEvent::Kind::EscapeDown, {}};
    }
    default: return std::nullopt;
  }
}

std::optional<InputEvent> WindowInput::mouse(const SDL_Event& event) {
  // Touches are taken as fingers; their synthesised mouse events would repeat them.
  const Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
  if (which == SDL_TOUCH_MOUSEID || finger_) return std::nullopt;
  // Motion passes with no button held as well, so the pointer can hover.
  if (event.type == SDL_MOUSEMOTION)
    return InputEvent{InputEvent::Kind::Move, fromWindow(static_cast<float>(event.motion.x),
                                                         static_cast<float>(event.motion.y))};
  if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
  const Vec2 at =
      fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  if (event.type == SDL_MOUSEBUTTONDOWN && !mouseHeld_) {
    mouseHeld_ = true;
    return InputEvent{InputEvent::Kind::Press, at};
  }
  // A release is sent only for a press that was sent. If the button went down while a finger held
  // the pointer, its later up gives nothing.
  if (event.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
    mouseHeld_ = false;
    return InputEvent{InputEvent::Kind::Release, at};
  }
  return std::nullopt;
}

std::optional<InputEvent> WindowInput::finger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  const Vec2 at = fromTouch(touch.x, touch.y);
  if (event.type == SDL_FINGERDOWN) {
    // A second finger is ignored for its whole stay; it does not take over when the first one
    // lifts.
    if (finger_ || mouseHeld_) return std::nullopt;
    finger_ = touch.fingerId;
    return InputEvent{InputEvent::Kind::Press, at};
  }
  if (!finger_ || *finger_ != touch.fingerId) return std::nullopt;
  if (event.type == SDL_FINGERMOTION) return InputEvent{InputEvent::Kind::Move, at};
  // Only the up event of the held finger gets this far, and it frees the pointer for either
  // source.
  finger_.reset();
  return InputEvent{InputEvent::Kind::Release, at};
}

}  // namespace engine
