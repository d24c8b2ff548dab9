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
  const std::vector<uint8_t>& cells() const { return ink_; }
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

// The cells of each piece of ink but the largest (the letter's body), in
// BOX's coordinates, with the box of each, widened by MARGIN within BOX.
struct SmallPieces {
  std::vector<std::vector<int>> cells;
  std::vector<Box> around;
};

SmallPieces smallPieces(const InkGrid& grid, const Box& box, int margin) {
  int count = 0;
  std::vector<InkPieces::Extent> extents;
  const std::vector<int> labels =
      InkPieces::label(grid.cells(), grid.width(), grid.height(), &count, &extents);
  SmallPieces small;
  if (count < 2) return small;
  const auto body =
      std::max_element(extents.begin(), extents.end(),
                       [](const auto& a, const auto& b) { return a.cells < b.cells; });
  const int w = box.right - box.left, h = box.top - box.bottom;
  for (int piece = 1; piece <= count; ++piece) {
    const InkPieces::Extent& e = extents[static_cast<size_t>(piece - 1)];
    if (&e == &*body) continue;
    std::vector<int>& cells = small.cells.emplace_back();
    for (int y = e.bottom; y < e.top; ++y)
      for (int x = e.left; x < e.right; ++x)
        if (labels[static_cast<size_t>(y) * grid.width() + x] == piece)
          cells.push_back((y - box.bottom) * w + (x - box.left));
    small.around.push_back(
        {std::max(0, e.left - box.left - margin), std::max(0, e.bottom - box.bottom - margin),
         std::min(w, e.right - box.left + margin), std::min(h, e.top - box.bottom + margin)});
  }
  return small;
}

NearestPieces nearestPieces(const InkGrid& grid, const Box& box, float reach) {
  const int w = box.right - box.left, h = box.top - box.bottom;
  // The pieces are told apart first, so that their labels are gone before the
  // distances, twice the size, are made.
  const SmallPieces small = smallPieces(grid, box, static_cast<int>(std::ceil(reach)) + 1);
  // The body spans about the whole box: its distances are the first guess
  // everywhere, and the small pieces', worked out only as far as REACH from
  // each, are merged in.
  NearestPieces nearest{std::vector<float>(static_cast<size_t>(w) * h),
                        std::vector<float>(static_cast<size_t>(w) * h, kFar)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      nearest.first[static_cast<size_t>(y) * w + x] =
          grid.inked(box.left + x, box.bottom + y) ? 0 : kFar;
  for (const auto& cells : small.cells)
    for (const int at : cells) nearest.first[static_cast<size_t>(at)] = kFar;
  DistanceTransform::squared(nearest.first, w, h);
  std::vector<float> field;
  for (size_t piece = 0; piece < small.cells.size(); ++piece) {
    const Box& around = small.around[piece];
    const int aw = around.right - around.left, ah = around.top - around.bottom;
    field.assign(static_cast<size_t>(aw) * ah, kFar);
    for (const int at : small.cells[piece])
      field[static_cast<size_t>(at / w - around.bottom) * aw + (at % w - around.left)] = 0;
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
  // is all that needs working out; the seams lie inside it too.
  const int reach = static_cast<int>(std::ceil(widen)) + 2;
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
