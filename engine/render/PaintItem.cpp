/*
 * Tells, without drawing, whether an item can be skipped, whether a plain fill can stand in for
 * its picture, and whether two items match in all but version.
 */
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

bool PaintItem::showsNothing() const {
  const std::optional<Texture::Rgba> solid = texture ? texture->solidPixel() : std::nullopt;
  // SDL's MOD blend ignores the source's alpha, so a clear picture multiplied in could still
  // darken what lies below.
  return solid && (*solid)[3] == 0 && blend == SDL_BLENDMODE_BLEND;
}

std::optional<SDL_Color> PaintItem::solidFill(const SDL_Rect& texels,
                                              const SDL_Rect& target) const {
  const std::optional<Texture::Rgba> solid = texture ? texture->solidPixel() : std::nullopt;
  // A 64 x 64 part shown on 64 x 64 pixels qualifies; on 65 x 64 it does not.
  if (!solid || (*solid)[3] != 255 || blend != SDL_BLENDMODE_BLEND ||
      !sameColor(color, {255, 255, 255, 255}) || texels.w != target.w || texels.h != target.h)
    return std::nullopt;
  return SDL_Color{(*solid)[0], (*solid)[1], (*solid)[2], 255};
}

// Pictures are compared by pointer, not by content. Corners of 0 and -0 count as different, which
// costs at most a needless repaint.
bool PaintItem::samePlace(const PaintItem& a, const PaintItem& b) {
  // Corners bit for bit: a NaN that stays a NaN is no change.
  return std::memcmp(&a.corners, &b.corners, sizeof a.corners) == 0 && a.texture == b.texture &&
         a.label == b.label && a.blend == b.blend && sameColor(a.color, b.color) &&
         sameRect(a.source.texels, b.source.texels) && a.source.left == b.source.left &&
         a.source.right == b.source.right && a.source.top == b.source.top &&
         a.source.bottom == b.source.bottom;
}

}  // namespace engine
