#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Texture;
}

// A painting canvas's pixels, kept as runs of equal pixels. A canvas is mostly
// paper with a few strokes of one brush colour, so a snapshot of a whole screen
// of them takes kilobytes instead of megabytes, and taking or restoring it
// costs one pass over the pixels.
class CanvasSnapshot {
 public:
  void take(const engine::Texture& texture);
  // Writes the kept pixels back over TEXTURE; false when nothing is kept or the
  // sizes differ.
  bool restore(engine::Texture& texture) const;
  bool empty() const { return runs_.empty(); }
  // The bytes it keeps, for memory checks.
  size_t keptBytes() const { return runs_.size() * sizeof(Run); }

 private:
  struct Run {
    uint32_t length;
    uint32_t pixel;  // RGBA bytes as they are stored
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<Run> runs_;
};
