#pragma once

#include <png.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace gfx_testing {

// A PNG file's pixels as RGBA bytes, rows from the top as the file keeps them;
// read by libpng itself, apart from the engine's loader.
struct PngPixels {
  std::vector<uint8_t> rgba;
  std::string error;

  explicit PngPixels(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str())) {
      png.format = PNG_FORMAT_RGBA;
      width_ = static_cast<int>(png.width);
      height_ = static_cast<int>(png.height);
      rgba.resize(PNG_IMAGE_SIZE(png));
      if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) return;
    }
    error = png.message;
    rgba.clear();
  }
  explicit operator bool() const { return !rgba.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* at(int x, int rowFromTop) const {
    return rgba.data() + (static_cast<size_t>(rowFromTop) * width_ + x) * 4;
  }

 private:
  int width_ = 0;
  int height_ = 0;
};

inline bool isColor(engine::Color actual, engine::Color expected, float tolerance = 2.0f / 255) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

}  // namespace gfx_testing
