#pragma once

#include <optional>

#include <SDL2/SDL.h>

#include "engine/core/Input.h"

namespace engine {

// Turns window events into the engine's input: the left mouse button or the
// first finger on the screen is the pointer, in output pixels with y up;
// Escape and the Android back key, on release, are EscapeUp.
//
//   event                        pointer free      mouse held      finger F held
//   left button down / up        Press / -         - / Release     ignored
//   mouse motion                 Move              Move            ignored
//   finger down                  Press, F held     ignored         ignored
//   finger motion / up (F)       -                 -               Move / Release
class WindowInput {
 public:
  // The window's size in points and the drawable's in pixels.
  void setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
  std::optional<InputEvent> translate(const SDL_Event& event);

 private:
  Vec2 fromWindow(float x, float y) const;
  Vec2 fromTouch(float x, float y) const;  // 0..1 of the window
  std::optional<InputEvent> mouse(const SDL_Event& event);
  std::optional<InputEvent> finger(const SDL_Event& event);

  float windowWidth_ = 1, windowHeight_ = 1;
  float outputWidth_ = 1, outputHeight_ = 1;
  bool mouseHeld_ = false;
  std::optional<SDL_FingerID> finger_;
};

}  // namespace engine
