#pragma once

#include <functional>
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
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
  };

  // Makes the pixels of a sprite whose size is known before them; it must not
  // throw, and returns a texture that the sprite's rect fits in.
  using Maker = std::function<std::shared_ptr<Texture>()>;

  // A RECT that reaches past its texture is cut to the part inside, with an
  // error line (for a made sprite, once its pixels are made).
  Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name);
  // A sprite whose pixels MAKE makes when they are first asked for (texture()),
  // so a table of pictures costs only what is shown. RECT is known at once.
  Sprite(PixelRect rect, std::string name, Maker make);
  // The whole texture.
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, std::string name);

  const std::shared_ptr<Texture>& texture() const {
    if (!texture_ && make_) {
      texture_ = make_();
      fitRect();
    }
    return texture_;
  }
  const PixelRect& rect() const { return rect_; }
  // Whether the pixels exist yet (always, for a sprite made from a texture).
  bool madePixels() const { return texture_ != nullptr; }
  const std::string& name() const { return name_; }
  // Its name.
  nlohmann::json describe() const override;

  // For glyph sprites: where the ink box sits relative to the glyph's pen
  // origin, in pixels, y up; zero for pictures.
  Vec2 inkOffset;
  // For glyph sprites: the glyph's advance and the font's line height, in pixels.
  Vec2 glyphBox;

 private:
  // Cuts the rect to the texture, so nothing reads outside its pixels.
  void fitRect() const;

  mutable std::shared_ptr<Texture> texture_;
  Maker make_;
  mutable PixelRect rect_;
  std::string name_;
};

}  // namespace engine
