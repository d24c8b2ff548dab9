#include "engine/gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

Texture::Texture(int width, int height, Color fillColor) : Texture(width, height, fillColor, {}) {}

Texture::Texture(int width, int height, Color fillColor, std::vector<uint8_t> storage)
    : width_(std::max(1, width)), height_(std::max(1, height)), solid_(toBytes(fillColor)) {
  // Storage that held a picture is filled now: its pages are in already.
  // Otherwise the pixels are made when first read or written (in the room
  // given, if any), so a canvas that stays one colour until it is painted on
  // (and is drawn as a fill until then) costs its first frame no fresh pages.
  if (storage.capacity() >= byteCount()) {
    const bool pagesIn = !storage.empty();
    bytes_ = std::move(storage);
    bytes_.clear();  // what it held is not this picture
    if (pagesIn) make();
  }
}

void Texture::make() const {
  if (!bytes_.empty() || !solid_ || width_ <= 0) return;
  // Grown from a page of the pattern rather than zeroed and then filled: the
  // pages are faulted in and written once, not twice.
  std::array<uint8_t, 4096> pattern;
  for (size_t i = 0; i < pattern.size(); i += 4) std::memcpy(&pattern[i], solid_->data(), 4);
  const size_t size = byteCount();
  bytes_.clear();
  bytes_.reserve(size);
  while (bytes_.size() < size) {
    const size_t part = std::min(pattern.size(), size - bytes_.size());
    bytes_.insert(bytes_.end(), pattern.begin(), pattern.begin() + static_cast<ptrdiff_t>(part));
  }
}

nlohmann::json Texture::describe() const { return {{"width", width_}, {"height", height_}}; }

uint8_t Texture::toByte(float channel) {
  // std::lround's result, without its call: in double, x + 0.5 is exact for
  // every float x up to 255, so its floor rounds halves away from zero too.
  const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  if (!(scaled >= 0)) return 0;  // not a number
  return static_cast<uint8_t>(static_cast<double>(scaled) + 0.5);
}

Color Texture::getPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  make();
  const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {toFloat(p[0]), toFloat(p[1]), toFloat(p[2]), toFloat(p[3])};
}

void Texture::setPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  make();
  solid_.reset();
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = toByte(color.r);
  p[1] = toByte(color.g);
  p[2] = toByte(color.b);
  p[3] = toByte(color.a);
}

void Texture::checkBlock(int x, int y, int blockWidth, int blockHeight) const {
  // Against what is left of the picture, not x + blockWidth, which can wrap round.
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || blockWidth > width_ - x ||
      blockHeight > height_ - y)
    throw std::out_of_range("pixel block (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                            std::to_string(blockWidth) + ", " + std::to_string(blockHeight) +
                            ") is outside the " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " texture");
}

std::vector<Color> Texture::getPixels(int x, int y, int blockWidth, int blockHeight) const {
  checkBlock(x, y, blockWidth, blockHeight);
  make();
  std::vector<Color> colors(static_cast<size_t>(blockWidth) * blockHeight);
  size_t i = 0;
  for (int row = y; row < y + blockHeight; ++row) {
    const uint8_t* p = &bytes_[(static_cast<size_t>(row) * width_ + x) * 4];
    for (int column = 0; column < blockWidth; ++column, p += 4)
      colors[i++] = {toFloat(p[0]), toFloat(p[1]), toFloat(p[2]), toFloat(p[3])};
  }
  return colors;
}

void Texture::setPixels(int x, int y, int blockWidth, int blockHeight,
                        const std::vector<Color>& colors) {
  checkBlock(x, y, blockWidth, blockHeight);
  if (colors.size() != static_cast<size_t>(blockWidth) * blockHeight)
    throw std::out_of_range("pixel block needs " +
                            std::to_string(static_cast<size_t>(blockWidth) * blockHeight) +
                            " colours, got " + std::to_string(colors.size()));
  make();
  if (!colors.empty()) solid_.reset();
  size_t i = 0;
  for (int row = y; row < y + blockHeight; ++row) {
    uint8_t* p = &bytes_[(static_cast<size_t>(row) * width_ + x) * 4];
    for (int column = 0; column < blockWidth; ++column, p += 4) {
      const Color& c = colors[i++];
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      p[3] = toByte(c.a);
    }
  }
}

std::vector<Color> Texture::getPixels() const { return getPixels(0, 0, width_, height_); }

void Texture::setPixels(const std::vector<Color>& colors) {
  setPixels(0, 0, width_, height_, colors);
}

void Texture::fill(Color color) {
  if (width_ <= 0) return;  // released
  const Rgba rgba = toBytes(color);
  if (solid_ == rgba) return;  // a canvas cleared again, or as it was made
  solid_ = rgba;
  if (bytes_.empty()) return;  // still to be made, now in this colour
  // White, or clear black: one byte throughout, written without reading any back.
  if (rgba[0] == rgba[1] && rgba[1] == rgba[2] && rgba[2] == rgba[3]) {
    std::memset(bytes_.data(), rgba[0], bytes_.size());
    return;
  }
  std::memcpy(bytes_.data(), rgba.data(), 4);
  // Each copy doubles what is filled: a handful of large copies, not a pixel at a time.
  for (size_t filled = 4; filled < bytes_.size(); filled *= 2)
    std::memcpy(bytes_.data() + filled, bytes_.data(), std::min(filled, bytes_.size() - filled));
}

void Texture::copyBlock(const Texture& from, int fromX, int fromY, int x, int y, int blockWidth,
                        int blockHeight) {
  if (blockWidth <= 0 || blockHeight <= 0) return;
  from.checkBlock(fromX, fromY, blockWidth, blockHeight);
  checkBlock(x, y, blockWidth, blockHeight);
  make();
  from.make();
  solid_.reset();
  const size_t rowBytes = static_cast<size_t>(blockWidth) * 4;
  for (int row = 0; row < blockHeight; ++row)
    std::memcpy(&bytes_[(static_cast<size_t>(y + row) * width_ + x) * 4],
                &from.bytes_[(static_cast<size_t>(fromY + row) * from.width_ + fromX) * 4],
                rowBytes);
}

namespace {
// The indices [first, end) of a span of LENGTH placed at OFFSET that land in
// [0, limit); 64 bits, so an offset far outside cannot wrap round into range.
std::pair<int, int> landing(int offset, int length, int limit) {
  const int64_t first = std::clamp<int64_t>(-int64_t{offset}, 0, length);
  const int64_t end = std::clamp<int64_t>(int64_t{limit} - offset, first, length);
  return {static_cast<int>(first), static_cast<int>(end)};
}
}  // namespace

void Texture::blendInk(const Texture& ink, Color color, int left, int bottom) {
  const auto [firstRow, endRow] = landing(bottom, ink.height_, height_);
  const auto [firstColumn, endColumn] = landing(left, ink.width_, width_);
  if (firstRow >= endRow || firstColumn >= endColumn) return;
  make();
  ink.make();
  solid_.reset();
  const auto blended = [&color](const uint8_t* p, float coverage) {
    const float under[4] = {toFloat(p[0]), toFloat(p[1]), toFloat(p[2]), toFloat(p[3])};
    const float over[3] = {color.r, color.g, color.b};
    Rgba out;
    for (int c = 0; c < 3; ++c) out[c] = toByte(under[c] + (over[c] - under[c]) * coverage);
    out[3] = toByte(std::max(under[3], coverage));
    return out;
  };
  // Ink and picture come in runs (a glyph's solid middle over a stripe): a
  // pixel under the same coverage as the one before takes that one's result.
  int lastAlpha = -1;
  float coverage = 0;
  std::optional<Rgba> lastUnder;
  Rgba lastOut{};
  for (int y = firstRow; y < endRow; ++y)
    for (int x = firstColumn; x < endColumn; ++x) {
      const uint8_t alpha = ink.bytes_[(static_cast<size_t>(y) * ink.width_ + x) * 4 + 3];
      if (alpha != lastAlpha) {
        lastAlpha = alpha;
        coverage = toFloat(alpha) * color.a;
        lastUnder.reset();
      }
      if (coverage <= 0) continue;
      uint8_t* p = &bytes_[(static_cast<size_t>(bottom + y) * width_ + left + x) * 4];
      Rgba under;
      std::memcpy(under.data(), p, 4);
      if (under != lastUnder) {
        lastOut = blended(p, coverage);
        lastUnder = under;
      }
      std::memcpy(p, lastOut.data(), 4);
    }
}

namespace {
// The smallest block holding both.
Texture::Block joined(const Texture::Block& a, const Texture::Block& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int top = std::max(a.y + a.height, b.y + b.height);
  return {left, bottom, right - left, top - bottom};
}
}  // namespace

void Texture::apply() { apply(whole()); }

std::vector<uint8_t> Texture::release() {
  width_ = height_ = 0;
  std::vector<uint8_t> storage;
  storage.swap(bytes_);
  changed_ = pending_ = {};
  solid_.reset();
  ++version_;
  return storage;
}

void Texture::apply(const Block& changed) {
  markChanged(changed);
  changed_ = joined(changed_, pending_);
  pending_ = {};
  ++applyCount_;
  ++version_;
}

void Texture::markChanged(const Block& changed) {
  // In 64 bits, so a block far outside cannot wrap round into the picture.
  const long long left = std::max<long long>(changed.x, 0);
  const long long bottom = std::max<long long>(changed.y, 0);
  const long long right =
      std::min<long long>(static_cast<long long>(changed.x) + std::max(changed.width, 0), width_);
  const long long top =
      std::min<long long>(static_cast<long long>(changed.y) + std::max(changed.height, 0), height_);
  if (right > left && top > bottom)
    pending_ = joined(pending_, {static_cast<int>(left), static_cast<int>(bottom),
                                 static_cast<int>(right - left), static_cast<int>(top - bottom)});
}

Texture::Block Texture::changedSince(uint64_t version) const {
  if (version >= version_) return {};
  return version < settled_ ? whole() : changed_;
}

void Texture::settle() {
  settled_ = version_;
  changed_ = {};
}

}  // namespace engine
