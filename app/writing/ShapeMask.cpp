#include "app/writing/ShapeMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/writing/DistanceTransform.h"
#include "app/writing/InkPieces.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kFar = DistanceTransform::kFar;

struct Box {
  int left, bottom, right, top;  // right and top exclusive
  bool empty() const { return right <= left || top <= bottom; }
};

// The ink of the images, as one byte a pixel (1 inside) over a W x H grid laid
// over the local rect AREA of the node whose world matrix is COVERWORLD.
class InkGrid {
 public:
  InkGrid(int width, int height, engine::RectTransform::Rect area, const Mat4& coverWorld)
      : width_(width),
        height_(height),
        area_(area),
        coverWorld_(coverWorld),
        toCover_(coverWorld.inverseAffine()),
        ink_(static_cast<size_t>(width) * height, 0) {}

  void add(const engine::Image& image) {
    const engine::Sprite* sprite = image.sprite.get();
    if (!sprite || !sprite->texture()) return;
    const Mat4 imageWorld = image.rect().worldMatrix();
    const Mat4 toImage = imageWorld.inverseAffine() * coverWorld_;
    const engine::RectTransform::Rect rect = image.rect().rect();
    const Box box = boxOf(toCover_ * imageWorld, rect);
    const engine::Texture& texture = *sprite->texture();
    const Sprite::PixelRect& pixels = sprite->rect();
    for (int y = box.bottom; y < box.top; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const Vec3 local = toImage.transformPoint(coverPoint(x, y));
        const float u = (local.x - rect.x) / rect.width, v = (local.y - rect.y) / rect.height;
        if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
        const int tx = pixels.x + static_cast<int>(u * pixels.width);
        const int ty = pixels.y + static_cast<int>(v * pixels.height);
        if (texture.bytes()[(static_cast<size_t>(ty) * texture.width() + tx) * 4 + 3] >= 128)
          mark(x, y);
      }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool inked(int x, int y) const { return ink_[static_cast<size_t>(y) * width_ + x] != 0; }
  const Box& inkBox() const { return inkBox_; }

 private:
  using Sprite = engine::Sprite;

  Vec3 coverPoint(int x, int y) const {
    return {area_.x + (x + 0.5f) * area_.width / width_,
            area_.y + (y + 0.5f) * area_.height / height_, 0};
  }

  // The grid pixels that the image's rect covers, seen from the cover.
  Box boxOf(const Mat4& imageToCover, const engine::RectTransform::Rect& rect) const {
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (const Vec3& corner : engine::RectTransform::worldCorners(rect, imageToCover)) {
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minY = std::min(minY, corner.y);
      maxY = std::max(maxY, corner.y);
    }
    const auto column = [&](float localX) { return (localX - area_.x) * width_ / area_.width; };
    const auto row = [&](float localY) { return (localY - area_.y) * height_ / area_.height; };
    return {std::clamp(static_cast<int>(std::floor(column(minX))), 0, width_),
            std::clamp(static_cast<int>(std::floor(row(minY))), 0, height_),
            std::clamp(static_cast<int>(std::ceil(column(maxX))), 0, width_),
            std::clamp(static_cast<int>(std::ceil(row(maxY))), 0, height_)};
  }

  void mark(int x, int y) {
    ink_[static_cast<size_t>(y) * width_ + x] = 1;
    inkBox_ = {std::min(inkBox_.left, x), std::min(inkBox_.bottom, y),
               std::max(inkBox_.right, x + 1), std::max(inkBox_.top, y + 1)};
  }

  int width_, height_;
  engine::RectTransform::Rect area_;
  Mat4 coverWorld_;
  Mat4 toCover_;
  std::vector<uint8_t> ink_;
  Box inkBox_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
};

// The two smallest squared distances from each pixel of BOX to a piece of ink,
// each to a different piece (kFar where there is none so near).
struct NearestPieces {
  std::vector<float> first, second;
};

NearestPieces nearestPieces(const InkGrid& grid, const Box& box, float reach) {
  const int w = box.right - box.left, h = box.top - box.bottom;
  std::vector<uint8_t> ink(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ink[static_cast<size_t>(y) * w + x] = grid.inked(box.left + x, box.bottom + y);
  int count = 0;
  const std::vector<int> labels = InkPieces::label(ink, w, h, &count);
  // Each piece's own box, and its distances out to REACH from it.
  std::vector<Box> boxes(static_cast<size_t>(count), Box{w, h, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (const int label = labels[static_cast<size_t>(y) * w + x]) {
        Box& b = boxes[static_cast<size_t>(label - 1)];
        b = {std::min(b.left, x), std::min(b.bottom, y), std::max(b.right, x + 1),
             std::max(b.top, y + 1)};
      }
  NearestPieces nearest{std::vector<float>(ink.size(), kFar), std::vector<float>(ink.size(), kFar)};
  const int margin = static_cast<int>(std::ceil(reach)) + 1;
  std::vector<float> field;
  for (int piece = 1; piece <= count; ++piece) {
    const Box& b = boxes[static_cast<size_t>(piece - 1)];
    const Box around{std::max(0, b.left - margin), std::max(0, b.bottom - margin),
                     std::min(w, b.right + margin), std::min(h, b.top + margin)};
    const int aw = around.right - around.left, ah = around.top - around.bottom;
    field.assign(static_cast<size_t>(aw) * ah, kFar);
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x)
        if (labels[static_cast<size_t>(around.bottom + y) * w + around.left + x] == piece)
          field[static_cast<size_t>(y) * aw + x] = 0;
    DistanceTransform::squared(field, aw, ah);
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x) {
        const float d = field[static_cast<size_t>(y) * aw + x];
        const size_t at = static_cast<size_t>(around.bottom + y) * w + around.left + x;
        if (d < nearest.first[at]) {
          nearest.second[at] = nearest.first[at];
          nearest.first[at] = d;
        } else if (d < nearest.second[at]) {
          nearest.second[at] = d;
        }
      }
  }
  return nearest;
}

// Opens the widened shape of GRID's ink in TEXTURE, whose alpha is COVER.
void openShape(engine::Texture& texture, const InkGrid& grid, const Box& ink, float widen,
               float seam, float cover) {
  const int width = texture.width(), height = texture.height();
  // Past the widened edge the distance only grows, so the box around the ink
  // is all that needs working out.
  const int reach = static_cast<int>(std::ceil(widen + seam)) + 2;
  const Box box{std::max(0, ink.left - reach), std::max(0, ink.bottom - reach),
                std::min(width, ink.right + reach), std::min(height, ink.top + reach)};
  const NearestPieces nearest = nearestPieces(grid, box, widen + seam + 1);
  const int w = box.right - box.left;
  uint8_t* bytes = texture.bytes();
  // Open within the widened outline, covered past it, with a pixel wide soft
  // edge; and covered where the outlines of two pieces of ink would run into
  // each other, for a seam wide, so that two bars stay two.
  const float inner = std::max(0.0f, widen - 0.5f), outer = widen + 0.5f;
  for (int y = box.bottom; y < box.top; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const size_t at = static_cast<size_t>(y - box.bottom) * w + (x - box.left);
      const float squared = nearest.first[at];
      if (squared >= outer * outer) continue;
      const float d = std::sqrt(squared);
      float covered = squared <= inner * inner ? 0 : d - inner;
      // The ink itself always shows; round it, a seam's soft edge.
      if (squared > 0 && nearest.second[at] < DistanceTransform::kFar)
        covered = std::max(
            covered, std::clamp(seam + 0.5f - (std::sqrt(nearest.second[at]) - d), 0.0f, 1.0f));
      if (covered >= 1) continue;
      bytes[(static_cast<size_t>(y) * width + x) * 4 + 3] =
          engine::Texture::toByte(covered * cover);
    }
}

}  // namespace

void ShapeMask::awake() {
  auto* raw = getComponent<engine::RawImage>();
  if (!raw) return;
  const engine::RectTransform::Rect area = rect().rect();
  const int width = static_cast<int>(area.width), height = static_cast<int>(area.height);
  if (width <= 0 || height <= 0) return;

  InkGrid grid(width, height, area, rect().worldMatrix());
  for (const auto& shape : shapes)
    if (shape && shape->node().activeInHierarchy()) grid.add(*shape);

  texture = std::make_shared<engine::Texture>(width, height, color);
  texture->name = "shapeMask";
  const Box ink = grid.inkBox();
  if (!ink.empty()) openShape(*texture, grid, ink, widen, seam, color.a);
  texture->apply();
  raw->texture = texture;
}

bool ShapeMask::open(int x, int y) const { return texture && texture->getPixel(x, y).a < 0.5f; }

std::vector<int> ShapeMask::openRegion(int x, int y) const {
  std::vector<int> region;
  if (!texture || x < 0 || y < 0 || x >= texture->width() || y >= texture->height()) return region;
  const int width = texture->width(), height = texture->height();
  const auto isOpen = [&](int px, int py) {
    return texture->bytes()[(static_cast<size_t>(py) * width + px) * 4 + 3] < 128;
  };
  if (!isOpen(x, y)) return region;
  std::vector<uint8_t> seen(static_cast<size_t>(width) * height, 0);
  std::vector<int> pending{y * width + x};
  seen[static_cast<size_t>(pending.front())] = 1;
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    region.push_back(at);
    const int px = at % width, py = at / width;
    const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      uint8_t& mark = seen[static_cast<size_t>(ny) * width + nx];
      if (mark || !isOpen(nx, ny)) continue;
      mark = 1;
      pending.push_back(ny * width + nx);
    }
  }
  return region;
}

void ShapeMask::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("shapes", shapes);
  visitor.field("widen", widen);
  visitor.field("seam", seam);
  visitor.field("color", color);
}
