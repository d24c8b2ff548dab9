#include "engine/gfx/Sprite.h"

#include <nlohmann/json.hpp>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name)
    : texture_(std::move(texture)), rect_(rect), name_(std::move(name)) {}

Sprite::Sprite(PixelRect rect, std::string name, Maker make)
    : make_(std::move(make)), rect_(rect), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, std::string name) {
  PixelRect rect{0, 0, texture->width(), texture->height()};
  return std::make_shared<Sprite>(std::move(texture), rect, std::move(name));
}

nlohmann::json Sprite::describe() const { return name_; }

}  // namespace engine
