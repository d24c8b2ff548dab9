#include "app/writing/MaskPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "app/writing/DistanceTransform.h"
#include "app/writing/InkPieces.h"
#include "app/writing/ShapeMask.h"
#include "app/writing/SparePixels.h"
#include "engine/core/Node.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kFar = DistanceTransform::kFar;
// Rows of the distances' second pass worked out in one step.
constexpr int kRowsAStep = 256;

bool under(const engine::Node& node, const engine::Node& ancestor) {
  for (const engine::Node* up = node.parent(); up; up = up->parent())
    if (up == &ancestor) return true;
  return false;
}
}  // namespace

// The ink of the images, as one byte a pixel (1 inside) over a W x H grid laid
// over the local rect AREA of the node whose world matrix is COVERWORLD.
class MaskPicture::InkGrid {
 public:
  InkGrid(int width, int height, engine::RectTransform::Rect area, const Mat4& coverWorld)
      : width_(width),
        height_(height),
        area_(area),
        coverWorld_(coverWorld),
        toCover_(coverWorld.inverseAffine()),
        ink_(static_cast<size_t>(width) * height, 0) {}

  // IMAGEWORLD: where the image lies, seen as the cover's matrix is.
  void add(const engine::Image& image, const Mat4& imageWorld) {
    const engine::Sprite* sprite = image.sprite.get();
    if (!sprite || !sprite->texture()) return;
    const Mat4 toImage = imageWorld.inverseAffine() * coverWorld_;
    const engine::RectTransform::Rect rect = image.rect().rect();
    const Box box = boxOf(toCover_ * imageWorld, rect);
    if (box.empty()) return;
    // An image upright to the cover (no turn or skew between them): its
    // columns depend on the grid's columns alone and its rows on the rows, so
    // each is looked up once, with the very arithmetic of a point's lookup.
    if (toImage.m[0][1] == 0 && toImage.m[1][0] == 0) addUpright(*sprite, toImage, rect, box);
    else addTurned(*sprite, toImage, rect, box);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool inked(int x, int y) const { return ink_[static_cast<size_t>(y) * width_ + x] != 0; }
  const std::vector<uint8_t>& cells() const { return ink_; }
  const Box& inkBox() const { return inkBox_; }

 private:
  using Sprite = engine::Sprite;

  // The sprite's texel under each grid cell, -1 outside the image.
  int texelAt(float local, float origin, float size, int first, int count) const {
    const float along = (local - origin) / size;
    if (along < 0 || along >= 1) return -1;
    return first + static_cast<int>(along * count);
  }

  void addUpright(const Sprite& sprite, const Mat4& toImage,
                  const engine::RectTransform::Rect& rect, const Box& box) {
    const engine::Texture& texture = *sprite.texture();
    const Sprite::PixelRect& pixels = sprite.rect();
    std::vector<int>& columns = texels_;
    columns.resize(static_cast<size_t>(box.right - box.left));
    const float anyY = coverPoint(0, box.bottom).y;
    for (int x = box.left; x < box.right; ++x)
      columns[static_cast<size_t>(x - box.left)] =
          texelAt(toImage.transformPoint({coverPoint(x, 0).x, anyY, 0}).x, rect.x, rect.width,
                  pixels.x, pixels.width);
    const float anyX = coverPoint(box.left, 0).x;
    for (int y = box.bottom; y < box.top; ++y) {
      const int ty = texelAt(toImage.transformPoint({anyX, coverPoint(0, y).y, 0}).y, rect.y,
                             rect.height, pixels.y, pixels.height);
      if (ty < 0) continue;
      const uint8_t* row = texture.bytes() + static_cast<size_t>(ty) * texture.width() * 4 + 3;
      for (int x = box.left; x < box.right; ++x) {
        const int tx = columns[static_cast<size_t>(x - box.left)];
        if (tx >= 0 && row[static_cast<size_t>(tx) * 4] >= 128) mark(x, y);
      }
    }
  }

  void addTurned(const Sprite& sprite, const Mat4& toImage, const engine::RectTransform::Rect& rect,
                 const Box& box) {
    const engine::Texture& texture = *sprite.texture();
    const Sprite::PixelRect& pixels = sprite.rect();
    for (int y = box.bottom; y < box.top; ++y)
      for (int x = box.left; x < box.right; ++x) {
        const Vec3 local = toImage.transformPoint(coverPoint(x, y));
        const int tx = texelAt(local.x, rect.x, rect.width, pixels.x, pixels.width);
        const int ty = texelAt(local.y, rect.y, rect.height, pixels.y, pixels.height);
        if (tx < 0 || ty < 0) continue;
        if (texture.bytes()[(static_cast<size_t>(ty) * texture.width() + tx) * 4 + 3] >= 128)
          mark(x, y);
      }
  }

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
  std::vector<int> texels_;  // kept between images
  Box inkBox_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
};

MaskPicture::SmallPieces MaskPicture::smallPieces(const InkGrid& grid, const Box& box, int margin) {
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

MaskPicture::MaskPicture(const ShapeMask& mask, const engine::Node* shownFrom)
    : mask_(mask),
      shownFrom_(shownFrom),
      area_(mask.rect().rect()),
      width_(static_cast<int>(area_.width)),
      height_(static_cast<int>(area_.height)) {
  reference_ = mask.node().parent();
  for (const auto& shape : mask.shapes)
    if (shape && reference_ && !under(shape->node(), *reference_)) reference_ = nullptr;
  coverWorld_ = placed(mask.node());
  if (width_ <= 0 || height_ <= 0) stage_ = Stage::Done;
}

Mat4 MaskPicture::placed(const engine::Node& node) const {
  if (!reference_) return node.rect().worldMatrix();
  Mat4 matrix = node.rect().localMatrix();
  for (const engine::Node* up = node.parent(); up && up != reference_; up = up->parent())
    matrix = up->rect().localMatrix() * matrix;
  return matrix;
}

bool MaskPicture::fits(const ShapeMask& mask) const {
  if (&mask != &mask_ || stage_ == Stage::Grid) return false;
  const engine::RectTransform::Rect area = mask.rect().rect();
  if (std::memcmp(&area, &area_, sizeof area) != 0 || mask.shapes.size() != shapesPlaced_.size())
    return false;
  const Mat4 cover = placed(mask.node());
  if (std::memcmp(&cover, &coverWorld_, sizeof cover) != 0) return false;
  for (size_t i = 0; i < mask.shapes.size(); ++i) {
    const engine::Image* shape = mask.shapes[i].get();
    if (!shape) {
      if (shapesCounted_[i]) return false;
      continue;
    }
    const Mat4 at = placed(shape->node());
    if (shape->node().activeInHierarchy() != shapesCounted_[i] ||
        std::memcmp(&at, &shapesPlaced_[i], sizeof at) != 0)
      return false;
  }
  return true;
}

MaskPicture::~MaskPicture() = default;

bool MaskPicture::step() {
  switch (stage_) {
    case Stage::Grid: drawGrid(); break;
    case Stage::Pieces: findPieces(); break;
    case Stage::Columns: startDistances(); break;
    case Stage::Rows: rows(); break;
    case Stage::Small: mergeSmallPieces(); break;
    case Stage::Open: openShape(); break;
    case Stage::Done: break;
  }
  return stage_ == Stage::Done;
}

bool MaskPicture::counts(const engine::Image& image) const {
  if (!shownFrom_) return image.node().activeInHierarchy();
  for (const engine::Node* node = &image.node(); node && node != shownFrom_; node = node->parent())
    if (!node->activeSelf()) return false;
  return true;
}

void MaskPicture::drawGrid() {
  grid_ = std::make_unique<InkGrid>(width_, height_, area_, coverWorld_);
  for (const auto& shape : mask_.shapes) {
    const bool counted = shape && counts(*shape);
    shapesPlaced_.push_back(shape ? placed(shape->node()) : Mat4::identity());
    shapesCounted_.push_back(counted);
    if (counted) grid_->add(*shape, shapesPlaced_.back());
  }
  stage_ = grid_->inkBox().empty() ? Stage::Open : Stage::Pieces;
}

void MaskPicture::findPieces() {
  // Past the widened edge the distance only grows, so the box around the ink
  // is all that needs working out; the seams lie inside it too.
  const Box& ink = grid_->inkBox();
  const int reach = static_cast<int>(std::ceil(mask_.widen)) + 2;
  box_ = {std::max(0, ink.left - reach), std::max(0, ink.bottom - reach),
          std::min(width_, ink.right + reach), std::min(height_, ink.top + reach)};
  // The pieces are told apart first, so that their labels are gone before the
  // distances, twice the size, are made.
  const float pieceReach = mask_.widen + mask_.seam + 1;
  small_ = smallPieces(*grid_, box_, static_cast<int>(std::ceil(pieceReach)) + 1);
  stage_ = Stage::Columns;
}

void MaskPicture::startDistances() {
  // The body spans about the whole box: its distances are the first guess
  // everywhere, and the small pieces', worked out only as far as their reach
  // from each, are merged in.
  const int w = box_.right - box_.left, h = box_.top - box_.bottom;
  first_.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      first_[static_cast<size_t>(y) * w + x] =
          grid_->inked(box_.left + x, box_.bottom + y) ? 0 : kFar;
  for (const auto& cells : small_.cells)
    for (const int at : cells) first_[static_cast<size_t>(at)] = kFar;
  // The ink is in the distances now; the second ones come after it is gone.
  grid_.reset();
  DistanceTransform::columnsOnly(first_, w, h);
  rowsDone_ = 0;
  stage_ = Stage::Rows;
}

void MaskPicture::rows() {
  const int w = box_.right - box_.left, h = box_.top - box_.bottom;
  DistanceTransform::rows(first_, w, h, rowsDone_, rowsDone_ + kRowsAStep);
  rowsDone_ += kRowsAStep;
  if (rowsDone_ >= h) stage_ = Stage::Small;
}

void MaskPicture::mergeSmallPieces() {
  const int w = box_.right - box_.left, h = box_.top - box_.bottom;
  near_ = {w, h, 0, 0};
  for (const Box& around : small_.around)
    near_ = {std::min(near_.left, around.left), std::min(near_.bottom, around.bottom),
             std::max(near_.right, around.right), std::max(near_.top, around.top)};
  if (near_.empty()) near_ = {0, 0, 0, 0};
  second_.assign(static_cast<size_t>(near_.right - near_.left) * (near_.top - near_.bottom),
                 kSecondFar);
  std::vector<float> field;
  for (size_t piece = 0; piece < small_.cells.size(); ++piece) {
    const Box& around = small_.around[piece];
    const int aw = around.right - around.left, ah = around.top - around.bottom;
    field.assign(static_cast<size_t>(aw) * ah, kFar);
    for (const int at : small_.cells[piece])
      field[static_cast<size_t>(at / w - around.bottom) * aw + (at % w - around.left)] = 0;
    DistanceTransform::squared(field, aw, ah);
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x) {
        const float d = field[static_cast<size_t>(y) * aw + x];
        const size_t at = static_cast<size_t>(around.bottom + y) * w + around.left + x;
        const int bx = around.left + x, by = around.bottom + y;
        if (d < first_[at]) {
          setSecond(bx, by, first_[at]);
          first_[at] = d;
        } else if (d < second(bx, by)) {
          setSecond(bx, by, d);
        }
      }
  }
  small_ = {};
  stage_ = Stage::Open;
}

void MaskPicture::openShape() {
  // The picture's alpha over the box, a byte a pixel, all the cover keeps
  // until it is shown: past the box it is the colour's own. Each byte is
  // written over the distances read already, so no third buffer joins them.
  const int w = box_.right - box_.left, h = box_.top - box_.bottom;
  const size_t cells = box_.empty() ? 0 : static_cast<size_t>(w) * h;
  const float widen = mask_.widen, seam = mask_.seam, cover = mask_.color.a;
  const uint8_t covered = engine::Texture::toByte(cover);
  auto* alpha = reinterpret_cast<uint8_t*>(first_.data());
  // Open within the widened outline, covered past it, with a pixel wide soft
  // edge; and covered where the outlines of two pieces of ink would run into
  // each other, for a seam wide, so that two bars stay two.
  const float inner = std::max(0.0f, widen - 0.5f), outer = widen + 0.5f;
  for (int by = 0; by < h && cells > 0; ++by)
    for (int bx = 0; bx < w; ++bx) {
      const size_t at = static_cast<size_t>(by) * w + bx;
      const float squared = first_[at];
      alpha[at] = covered;
      if (squared >= outer * outer) continue;
      const float d = std::sqrt(squared);
      float shade = squared <= inner * inner ? 0 : d - inner;
      // The ink itself always shows; round it, a seam's soft edge.
      const bool nearSmall =
          bx >= near_.left && bx < near_.right && by >= near_.bottom && by < near_.top;
      const float next = nearSmall ? second(bx, by) : kFar;
      if (squared > 0 && next < kFar)
        shade = std::max(shade, std::clamp(seam + 0.5f - (std::sqrt(next) - d), 0.0f, 1.0f));
      if (shade < 1) alpha[at] = engine::Texture::toByte(shade * cover);
    }
  grid_.reset();
  second_ = {};
  coverage_.assign(alpha, alpha + cells);
  first_ = {};
  stage_ = Stage::Done;
}

std::shared_ptr<engine::Texture> MaskPicture::takePicture() {
  finish();
  if (width_ <= 0 || height_ <= 0) return nullptr;
  auto picture = std::make_shared<engine::Texture>(
      width_, height_, mask_.color, SparePixels::take(static_cast<size_t>(width_) * height_ * 4));
  picture->name = "shapeMask";
  const int w = box_.right - box_.left;
  const uint8_t* alpha = coverage_.data();
  for (int y = box_.bottom; y < box_.top && !coverage_.empty(); ++y) {
    uint8_t* row = picture->bytes() + (static_cast<size_t>(y) * width_ + box_.left) * 4 + 3;
    for (int x = 0; x < w; ++x) row[static_cast<size_t>(x) * 4] = *alpha++;
  }
  picture->apply();
  coverage_ = {};
  return picture;
}
