/*
 * Builds sprites and keeps their rects within their textures. A sprite given a texture is fitted
 * in its constructor; one given a maker keeps its rect as stated until texture() makes the pixels
 * and calls fitRect() then. Both ways share the same clipping, done for each axis separately.
 */
#include "engine/gfx/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The span [start, start + length) cut to [0, limit], in 64 bits so that no
// start or length wraps round.
std::pair<int, int> cut(int start, int length, int limit) {
  const int64_t from = std::clamp<int64_t>(start, 0, limit);
  // FROM as the lower bound keeps the length from going negative: with limit 10, start -5 and
  // length 20 give {0, 10}, while start 12 and length 5 give {10, 0}.
  const int64_t to = std::clamp<int64_t>(int64_t{start} + std::max(length, 0), from, limit);
  return {static_cast<int>(from), static_cast<int>(to - from)};
}

std::string describeRect(const Sprite::PixelRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         ", " + std::to_string(r.height) + ")";
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name)
    : texture_(std::move(texture)), rect_(rect), name_(std::move(name)) {
  fitRect();
}

void Sprite::fitRect() const {
  // Without pixels there is no size to cut against, so the rect stays as it is.
  if (!texture_) return;
  PixelRect inside;
  std::tie(inside.x, inside.width) = cut(rect_.x, rect_.width, texture_->width());
  std::tie(inside.y, inside.height) = cut(rect_.y, rect_.height, texture_->height());
  if (inside == rect_) return;
  Log::error("Sprite \"" + name_ + "\": its rect " + describeRect(rect_) + " reaches past its " +
             std::to_string(texture_->width()) + " x " + std::to_string(texture_->height()) +
             " texture; only " + describeRect(inside) + " is shown");
  // Storing the cut rect means a later call finds it fitting and logs nothing more.
  rect_ = inside;
}

Sprite::Sprite(PixelRect rect, std::string name, Maker make)
    : make_(std::move(make)), rect_(rect), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
  // Reads the size before the texture is moved from below; the texture must not be null.
  PixelRect rect{0, 0, texture->width(), texture->height()};
  return std::make_shared<Sprite>(std::move(texture), rect, std::move(name));
}

nlohmann::json Sprite::describe() const { return name_; }

}  // namespace engine
