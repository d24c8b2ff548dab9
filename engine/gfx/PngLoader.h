#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

// A picture file that cannot be read or written; the message names the file.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pictures from and to PNG files (any colour type and bit depth loads as RGBA).
class PngLoader {
 public:
  // PATH is an asset path (engine::Assets::read): relative to the asset folder, or absolute.
  static std::shared_ptr<Texture> loadTexture(const std::string& path);
  // The whole picture as a sprite named after the file.
  static std::shared_ptr<Sprite> loadSprite(const std::string& path);
  static void save(const Texture& texture, const std::string& path);
  // Writes WIDTH x HEIGHT RGBA pixels, rows ROWBYTES apart (negative: the
  // bottom row first), whole or not at all (AtomicFile); false, with the
  // reason in PROBLEM, when it cannot.
  static bool write(const uint8_t* rgba, int width, int height, int rowBytes,
                    const std::string& path, std::string& problem);
};

}  // namespace engine
