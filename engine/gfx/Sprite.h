#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace engine {

// A picture for an Image: a texture and the part of it to show.
class Sprite : public Asset {
 public:
  struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
  };

  Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name);
  // The whole texture.
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, std::string name);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const PixelRect& rect() const { return rect_; }
  const std::string& name() const { return name_; }
  // Its name.
  nlohmann::json describe() const override;

  // For glyph sprites: where the ink box sits relative to the glyph's pen
  // origin, in pixels, y up; zero for pictures.
  Vec2 inkOffset;
  // For glyph sprites: the glyph's advance and the font's line height, in pixels.
  Vec2 glyphBox;

 private:
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  std::string name_;
};

}  // namespace engine
