#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// An RGBA picture with 8 bits per channel and (0, 0) at the lower left, read
// and written as float colours. Writes reach the screen after apply(): the
// renderer uploads each texture marked dirty once, in the frame's render step.
class Texture : public Asset {
 public:
  // Its pixels are made when first read or written: until then it is known
  // to be FILL all over (solidPixel()), and takes no memory for them.
  Texture(int width, int height, Color fill = Color::white());
  // The same, in STORAGE's memory when it holds enough: made at once when it
  // held a picture (a released one's, whose pages are in already), else made
  // when first wanted, in that room.
  Texture(int width, int height, Color fill, std::vector<uint8_t> storage);

  // Its size, {"width", "height"}.
  nlohmann::json describe() const override;

  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;

  Color getPixel(int x, int y) const;  // coordinates are clamped to the picture
  void setPixel(int x, int y, Color color);
  // A block, row by row from its bottom row up, left to right. Throws
  // std::out_of_range for a block outside the picture or of the wrong length.
  std::vector<Color> getPixels(int x, int y, int blockWidth, int blockHeight) const;
  void setPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
  std::vector<Color> getPixels() const;
  void setPixels(const std::vector<Color>& colors);
  // Nothing to do when the picture is known to be that colour already.
  void fill(Color color);
  // Copies the block (fromX, fromY, blockWidth, blockHeight) of FROM, bytes as
  // they are, to (x, y) of this texture. Throws std::out_of_range when either
  // block leaves its picture; an empty block copies nothing.
  void copyBlock(const Texture& from, int fromX, int fromY, int x, int y, int blockWidth,
                 int blockHeight);
  // Lays INK's coverage (its alpha) over this texture in COLOR with INK's
  // lower-left corner at (left, bottom); what falls outside is dropped.
  void blendInk(const Texture& ink, Color color, int left, int bottom);

  // A block of pixels: (x, y) its lower-left corner, rows counted from the bottom.
  struct Block {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Block&, const Block&) = default;
  };

  // Marks the whole picture for upload.
  void apply();
  // Marks only CHANGED (clipped to the picture) for upload, with whatever
  // markChanged() noted since: a painted stroke uploads the rows it touched.
  void apply(const Block& changed);
  // Notes a change for the next apply() without counting one.
  void markChanged(const Block& changed);
  int applyCount() const { return applyCount_; }
  // Bumped by every apply(); the renderer re-uploads when it changes.
  uint64_t version() const { return version_; }
  // The pixels changed after VERSION: all of them when that is not known
  // (VERSION is older than the last settle()), none when VERSION is now.
  Block changedSince(uint64_t version) const;
  // An uploader has the picture as it is now: changes are gathered from here.
  void settle();

  // Frees the pixels now, for a picture whose owner is gone while others (a
  // frame's recording) still hold it: 0 x 0 after, and drawn as nothing.
  // Returns their storage, for a picture made next to reuse.
  std::vector<uint8_t> release();

  // Raw bytes, RGBA, bottom row first: for the renderer and fast paths.
  // Writing goes through the second, which forgets that the picture is one
  // colour; a pointer taken before a fill() must not write after it.
  const uint8_t* bytes() const {
    make();
    return bytes_.data();
  }
  uint8_t* bytes() {
    make();
    solid_.reset();
    return bytes_.data();
  }

  using Rgba = std::array<uint8_t, 4>;
  // The bytes every pixel holds while the picture is known to be one colour
  // (made or filled so and not written since), for a renderer that can then
  // draw it as a plain fill, or not at all when it is clear.
  const std::optional<Rgba>& solidPixel() const { return solid_; }

  static uint8_t toByte(float channel);
  static Rgba toBytes(Color color) {
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
  }
  static float toFloat(uint8_t byte) { return byte / 255.0f; }

 private:
  void checkBlock(int x, int y, int blockWidth, int blockHeight) const;
  Block whole() const { return {0, 0, width_, height_}; }
  size_t byteCount() const { return static_cast<size_t>(width_) * height_ * 4; }
  // The pixels, in the one colour they were left in, if they are still to be made.
  void make() const;

  int width_;
  int height_;
  mutable std::vector<uint8_t> bytes_;  // empty until first read or written (see make())
  int applyCount_ = 0;
  uint64_t version_ = 1;
  // Changes after version settled_ lie within changed_ (and pending_, not yet applied).
  uint64_t settled_ = 1;
  Block changed_;
  Block pending_;
  std::optional<Rgba> solid_;
};

}  // namespace engine
