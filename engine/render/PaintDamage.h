#pragma once

#include <cstddef>
#include <vector>

#include <SDL2/SDL_rect.h>

namespace engine {

// The parts of a picture that must be painted again for it to show a new
// frame: a few rectangles of its pixels (SDL's, y down) inside the output,
// merged as they are added so that they never overlap and stay few. Adding
// allocates nothing once the first frame has reserved room.
class PaintDamage {
 public:
  static constexpr size_t kMaxRects = 4;

  PaintDamage() { rects_.reserve(kMaxRects + 1); }

  // Nothing to paint, in an output WIDTH x HEIGHT.
  void reset(int width, int height);
  // All of the output.
  void addAll() { add(bounds_); }
  // RECT clipped to the output; an empty one adds nothing.
  void add(SDL_Rect rect);

  const std::vector<SDL_Rect>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }

 private:
  // Joins the two rects whose union grows the painted area least.
  void mergeCheapestPair();

  std::vector<SDL_Rect> rects_;
  SDL_Rect bounds_{0, 0, 0, 0};
};

}  // namespace engine
