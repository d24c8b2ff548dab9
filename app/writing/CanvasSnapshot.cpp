/*
 * Run-length encodes a texture's four-byte pixels and writes them back. take() replaces whatever
 * was kept before. restore() leaves the runs as they are, so one snapshot can be put back
 * repeatedly.
 */
#include "app/writing/CanvasSnapshot.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/Texture.h"

void CanvasSnapshot::take(const engine::Texture& texture) {
  width_ = texture.width();
  height_ = texture.height();
  runs_.clear();
  const size_t count = static_cast<size_t>(width_) * height_;
  if (const auto& solid = texture.solidPixel()) {
    // A canvas of one colour (just made or cleared) is one run, without a look at its pixels.
    uint32_t pixel;
    std::memcpy(&pixel, solid->data(), 4);
    runs_.push_back({static_cast<uint32_t>(count), pixel});
    runs_.shrink_to_fit();
    return;
  }
  const uint8_t* bytes = texture.bytes();
  // Each pass takes one whole run: pixels A A B give {2, A} and {1, B}, and i jumps to the run's
  // end.
  for (size_t i = 0; i < count;) {
    uint32_t pixel;
    std::memcpy(&pixel, bytes + i * 4, 4);
    size_t end = i + 1;
    for (uint32_t next; end < count; ++end) {
      std::memcpy(&next, bytes + end * 4, 4);
      if (next != pixel) break;
    }
    runs_.push_back({static_cast<uint32_t>(end - i), pixel});
    i = end;
  }
  runs_.shrink_to_fit();
}

bool CanvasSnapshot::restore(engine::Texture& texture) const {
  // The run lengths add up to the width times the height taken, so equal sizes keep the writes
  // below within the texture.
  if (runs_.empty() || texture.width() != width_ || texture.height() != height_) return false;
  uint8_t* bytes = texture.bytes();
  for (const Run& run : runs_) {
    for (uint32_t i = 0; i < run.length; ++i) std::memcpy(bytes + i * 4, &run.pixel, 4);
    bytes += static_cast<size_t>(run.length) * 4;
  }
  return true;
}
