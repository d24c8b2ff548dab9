/*
 * Keeps a short list of rectangles that never overlap: one being added is clipped, swallows those
 * it meets, and sets off a merge when the list passes its limit.
 */
#include "engine/render/PaintDamage.h"

#include <limits>

namespace engine {

namespace {
long long area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
}
}  // namespace

void PaintDamage::reset(int width, int height) {
  rects_.clear();
  bounds_ = {0, 0, width, height};
}

void PaintDamage::add(SDL_Rect rect) {
  SDL_Rect inside;
  if (!SDL_IntersectRect(&rect, &bounds_, &inside)) return;
  // Whatever it overlaps is taken into it, until it overlaps nothing.
  for (size_t i = 0; i < rects_.size();) {
    if (SDL_HasIntersection(&rects_[i], &inside)) {
      inside = joined(inside, rects_[i]);
      rects_.erase(rects_.begin() + static_cast<long>(i));
      // The grown rect may now reach one already passed over, so the scan starts again; every
      // restart follows an erase, so it ends.
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(inside);
  if (rects_.size() > kMaxRects) mergeCheapestPair();
}

void PaintDamage::mergeCheapestPair() {
  size_t first = 0, second = 1;
  long long cheapest = std::numeric_limits<long long>::max();
  for (size_t i = 0; i < rects_.size(); ++i)
    for (size_t j = i + 1; j < rects_.size(); ++j) {
      // Two 10 x 10 rects with a gap of 5 between them join to 25 x 10, a growth of 250 - 200 =
      // 50.
      const long long growth =
          area(joined(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
      if (growth < cheapest) {
        cheapest = growth;
        first = i;
        second = j;
      }
    }
  const SDL_Rect both = joined(rects_[first], rects_[second]);
  // The later index goes first, since erasing the earlier one would shift it.
  rects_.erase(rects_.begin() + static_cast<long>(second));
  rects_.erase(rects_.begin() + static_cast<long>(first));
  add(both);  // it may overlap another now
}

}  // namespace engine
