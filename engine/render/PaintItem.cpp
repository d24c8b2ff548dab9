#include "engine/render/PaintItem.h"

#include <cstring>

namespace engine {

namespace {
bool sameColor(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

bool PaintItem::samePlace(const PaintItem& a, const PaintItem& b) {
  // Corners bit for bit: a NaN that stays a NaN is no change.
  return std::memcmp(&a.corners, &b.corners, sizeof a.corners) == 0 && a.texture == b.texture &&
         a.label == b.label && a.blend == b.blend && sameColor(a.color, b.color) &&
         sameRect(a.source.texels, b.source.texels) && a.source.left == b.source.left &&
         a.source.right == b.source.right && a.source.top == b.source.top &&
         a.source.bottom == b.source.bottom;
}

}  // namespace engine
