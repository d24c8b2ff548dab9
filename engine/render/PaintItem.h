#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <SDL2/SDL.h>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"
#include "engine/render/TextCache.h"

namespace engine {

// One thing the renderer draws, as recorded from the draw list: a rectangle's
// corners on the screen (lower-left, upper-left, upper-right, lower-right,
// y up) filled with a colour or a picture.
struct PaintItem {
  // The part of the texture shown, in SDL's convention (v down): as a fraction
  // of the texture for triangles, and in texels for copies.
  struct Source {
    float left = 0, bottom = 1, right = 1, top = 0;
    SDL_Rect texels{0, 0, 0, 0};  // empty: the whole texture
  };

  std::array<Vec2, 4> corners;
  std::shared_ptr<Texture> texture;   // an engine picture, or
  TextCache::Label* label = nullptr;  // a text label, or neither: plain colour
  uint64_t version = 0;               // the texture's version or the label's serial
  Source source;
  SDL_Color color{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // or SDL_BLENDMODE_MOD for Graphic::Blend::Multiply

  // The same place, picture, part, colour and blend; the picture's version aside.
  static bool samePlace(const PaintItem& a, const PaintItem& b);
  // A picture of one colour that paints nothing: clear, laid over normally.
  bool showsNothing() const;
  // The colour a picture of one opaque colour paints, laid over normally and
  // untinted, when shown pixel for pixel (TEXELS of it onto TARGET): a plain
  // fill paints the same pixels, without a pass over the picture's.
  std::optional<SDL_Color> solidFill(const SDL_Rect& texels, const SDL_Rect& target) const;
  // Drawn alike: the same place and the same version of the same picture.
  static bool drawnAlike(const PaintItem& a, const PaintItem& b) {
    return a.version == b.version && samePlace(a, b);
  }
};

}  // namespace engine
