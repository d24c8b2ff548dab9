#include "app/writing/ShapeMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/writing/DistanceTransform.h"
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

// Squared distances to the nearest inked pixel, over BOX of the grid.
std::vector<float> squaredDistances(const InkGrid& grid, const Box& box) {
  const int w = box.right - box.left, h = box.top - box.bottom;
  std::vector<float> field(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      field[static_cast<size_t>(y) * w + x] = grid.inked(box.left + x, box.bottom + y) ? 0 : kFar;
  DistanceTransform::squared(field, w, h);
  return field;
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
  if (!ink.empty()) {
    // Past the widened edge the distance only grows, so the box around the ink
    // is all that needs working out.
    const int reach = static_cast<int>(std::ceil(widen)) + 2;
    const Box box{std::max(0, ink.left - reach), std::max(0, ink.bottom - reach),
                  std::min(width, ink.right + reach), std::min(height, ink.top + reach)};
    const std::vector<float> distances = squaredDistances(grid, box);
    const int w = box.right - box.left;
    uint8_t* bytes = texture->bytes();
    // Open within the widened outline, covered past it, with a pixel wide soft edge.
    const float inner = std::max(0.0f, widen - 0.5f), outer = widen + 0.5f;
    for (int y = box.bottom; y < box.top; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const float squared = distances[static_cast<size_t>(y - box.bottom) * w + (x - box.left)];
        if (squared >= outer * outer) continue;
        uint8_t& alpha = bytes[(static_cast<size_t>(y) * width + x) * 4 + 3];
        alpha = squared <= inner * inner
                    ? 0
                    : engine::Texture::toByte((std::sqrt(squared) - inner) * color.a);
      }
  }
  texture->apply();
  raw->texture = texture;
}

bool ShapeMask::open(int x, int y) const { return texture && texture->getPixel(x, y).a < 0.5f; }

void ShapeMask::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("shapes", shapes);
  visitor.field("widen", widen);
  visitor.field("color", color);
}
