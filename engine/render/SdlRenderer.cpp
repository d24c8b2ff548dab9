#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/render/PolygonClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
using Rect = RectTransform::Rect;

// Textures this big (a megabyte) are blitted straight from their bytes where
// the target allows, rather than kept twice.
constexpr int kDirectPixels = 1 << 18;

// Corners closer than this (in output pixels) count as lined up.
constexpr float kUprightTolerance = 1e-3f;

// The largest rect of the sprite's shape inside R, placed by the pivot as the
// rect itself is.
Rect fitAspect(Rect r, Vec2 pivot, float spriteWidth, float spriteHeight) {
  if (spriteWidth <= 0 || spriteHeight <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteAspect = spriteWidth / spriteHeight;
  Rect fitted = r;
  if (r.width / r.height > spriteAspect) {
    fitted.width = r.height * spriteAspect;
    fitted.x += (r.width - fitted.width) * pivot.x;
  } else {
    fitted.height = r.width / spriteAspect;
    fitted.y += (r.height - fitted.height) * pivot.y;
  }
  return fitted;
}

// Twice the signed area: near zero for a panel seen edge-on.
template <class Point>
float projectedArea(const std::array<Point, 4>& q) {
  const float ax = q[2].x - q[0].x, ay = q[2].y - q[0].y;
  const float bx = q[3].x - q[1].x, by = q[3].y - q[1].y;
  return ax * by - ay * bx;
}

SDL_Color toSdlColor(Color c) {
  return {Texture::toByte(c.r), Texture::toByte(c.g), Texture::toByte(c.b), Texture::toByte(c.a)};
}

bool near(float a, float b) { return std::fabs(a - b) <= kUprightTolerance; }

// Upper-left, upper-right, lower-right, lower-left in SDL's pixels (y down):
// an unturned, unmirrored rectangle, as most of the UI is.
bool upright(const SDL_FPoint (&p)[4]) {
  return near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) &&
         near(p[1].x, p[2].x) && p[0].x < p[1].x && p[0].y < p[3].y;
}

// Pixel edges this far out are as good as infinitely far, and the width
// between two of them still fits an int.
constexpr float kFarEdge = 1 << 24;

// The largest side of a picture drawn scaled on a software renderer (a
// quarter of a gigabyte at that size, four times a tall phone's screen).
constexpr int kLargestScaledSide = 1 << 13;

// The first pixel whose centre lies at or past EDGE (a node scaled or moved out
// of all proportion saturates at kFarEdge; NaN counts as 0).
int firstPixelFrom(float edge) {
  if (std::isnan(edge)) return 0;
  return static_cast<int>(std::ceil(std::clamp(edge, -kFarEdge, kFarEdge) - 0.5f));
}

// A whole VALUE as an int, saturated at the ends of the int's range; NaN gives 0.
int saturatedInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, kLow, kHigh));
}

// The part of R in rows 0..ROWS.
SDL_Rect rowsWithin(const SDL_Rect& r, int rows) {
  const int top = std::max(r.y, 0), bottom = std::min(r.y + r.h, rows);
  return {r.x, top, r.w, std::max(0, bottom - top)};
}

// The part of R in columns 0..COLUMNS and rows 0..ROWS.
SDL_Rect within(const SDL_Rect& r, int columns, int rows) {
  const SDL_Rect inRows = rowsWithin(r, rows);
  const int left = std::max(r.x, 0), right = std::min(r.x + r.w, columns);
  return {left, inRows.y, std::max(0, right - left), inRows.h};
}

// The pixels whose centres lie inside, left and top edges included, as the
// triangles cover them.
SDL_Rect coveredPixels(SDL_FPoint upperLeft, SDL_FPoint lowerRight) {
  const int left = firstPixelFrom(upperLeft.x);
  const int top = firstPixelFrom(upperLeft.y);
  return {left, top, firstPixelFrom(lowerRight.x) - left, firstPixelFrom(lowerRight.y) - top};
}
}  // namespace

SdlRenderer::SdlRenderer(RendererPtr renderer, FontLibrary& fonts) : fonts_(fonts), texts_(fonts) {
  setRenderer(std::move(renderer));
}

void SdlRenderer::setRenderer(RendererPtr renderer) {
  // Textures belong to the renderer that made them; the first renderer finds
  // the recording waiting for it, with no texture made yet.
  if (renderer_) {
    items_.clear();
    forgetPaint();
    retired_.clear();
    textures_.clear();
    texts_.clear();
    copies_.clear();
  }
  renderer_ = std::move(renderer);
  SDL_RendererInfo info;
  software_ = renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRenderer::forgetScene() {
  items_.clear();
  forgetPaint();
  // The last scene's textures are given back in the frame after the next
  // scene first shows, which has little else to do.
  texts_.clearInto(retired_);
  copies_.clearInto(retired_);
  sceneLeft_ = true;
}

void SdlRenderer::record(Runtime& runtime) {
  items_.clear();
  if (sceneLeft_) {
    textures_.dropGoneInto(retired_);
    sceneLeft_ = false;
  } else {
    retired_.clear();  // keeps its room: a steady frame allocates nothing
    // Copies of textures nobody draws any more go now, not at the next paint.
    textures_.dropGone();
  }
  screenSize_ = {static_cast<float>(runtime.screenWidth()),
                 static_cast<float>(runtime.screenHeight())};
  for (const UiTree::Item& item : UiTree::of(runtime).items())
    if (item.alpha > 0) recordGraphic(item);
  texts_.endFrame();
}

void SdlRenderer::recordGraphic(const UiTree::Item& item) {
  const Graphic& graphic = *item.graphic;
  Color color = graphic.drawColor();
  color.a *= item.alpha;
  if (color.a <= 0) return;
  blend_ = graphic.blend == Graphic::Blend::Multiply ? SDL_BLENDMODE_MOD : SDL_BLENDMODE_BLEND;
  if (auto* image = dynamic_cast<const Image*>(&graphic)) recordImage(*image, item.world, color);
  else if (auto* raw = dynamic_cast<const RawImage*>(&graphic))
    recordRawImage(*raw, item.world, color);
  else if (auto* text = dynamic_cast<const Text*>(&graphic)) recordText(*text, item, color);
}

void SdlRenderer::recordImage(const Image& image, const Mat4& world, Color color) {
  const RectTransform& rect = image.rect();
  const Sprite* sprite = image.sprite.get();
  // A sprite's pixels may be made only now, the first time it is shown.
  if (!sprite || !sprite->texture()) {
    add(rect.worldCorners(world), nullptr, nullptr, {}, color);
    return;
  }
  const Sprite::PixelRect& pixels = sprite->rect();
  if (pixels.width <= 0 || pixels.height <= 0) return;  // a rect with nothing of its texture
  const int textureHeight = sprite->texture()->height();
  const float width = static_cast<float>(sprite->texture()->width());
  const float height = static_cast<float>(textureHeight);
  // Sprite rects count rows from the bottom; SDL's v counts from the top.
  Source source{
      pixels.x / width,
      1 - pixels.y / height,
      (pixels.x + pixels.width) / width,
      1 - (pixels.y + pixels.height) / height,
      {pixels.x, textureHeight - (pixels.y + pixels.height), pixels.width, pixels.height}};
  Rect area = rect.rect();
  if (image.preserveAspect)
    area = fitAspect(area, rect.pivot, static_cast<float>(pixels.width),
                     static_cast<float>(pixels.height));
  add(RectTransform::worldCorners(area, world), sprite->texture(), nullptr, source, color);
}

void SdlRenderer::recordRawImage(const RawImage& image, const Mat4& world, Color color) {
  add(image.rect().worldCorners(world), image.texture, nullptr, {}, color);
}

void SdlRenderer::recordText(const Text& text, const UiTree::Item& item, Color color) {
  if (text.text.empty() || text.fontSize <= 0) return;
  // A label shrunk to nothing or seen edge-on is not even rasterised.
  if (std::fabs(projectedArea(item.corners)) < 1e-3f) return;
  // Rasterise at the size the canvas shows, so small windows get crisp text.
  const Canvas* canvas = text.node().getComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0) return;
  const RectTransform& rect = text.rect();
  const Rect area = rect.rect();
  TextCache::Request request;
  request.font = text.font;
  request.pixelSize = saturatedInt(std::round(text.fontSize * scale));
  request.wrapWidth = std::max(0, saturatedInt(std::floor(area.width * scale)));
  request.column = static_cast<int>(text.alignment) % 3;
  request.text = text.text;
  TextCache::Label* label = texts_.get(request);
  if (!label) return;

  const Vec2 anchor = anchorFraction(text.alignment);
  const float width = label->width / scale, height = label->height / scale;
  const Rect placed{area.x + (area.width - width) * anchor.x,
                    area.y + (area.height - height) * anchor.y, width, height};
  add(RectTransform::worldCorners(placed, item.world), nullptr, label, {}, color);
}

void SdlRenderer::add(const Quad& quad, std::shared_ptr<Texture> texture, TextCache::Label* label,
                      const Source& source, Color color) {
  if (std::fabs(projectedArea(quad)) < 1e-3f) return;
  const uint64_t version = label ? label->serial : texture ? texture->version() : 0;
  items_.push_back({{quad[0].xy(), quad[1].xy(), quad[2].xy(), quad[3].xy()},
                    std::move(texture),
                    label,
                    version,
                    source,
                    toSdlColor(color),
                    blend_});
}

SdlRenderer::Strip SdlRenderer::wholeOutput(int* width, int* height) const {
  SDL_GetRendererOutputSize(renderer_.get(), width, height);
  // The window's drawable can differ from the screen size for a frame while it is resized.
  const Vec2 scale{screenSize_.x > 0 ? *width / screenSize_.x : 1,
                   screenSize_.y > 0 ? *height / screenSize_.y : 1};
  return {scale, static_cast<float>(*height), 0, *height, *width};
}

void SdlRenderer::paint() {
  if (!renderer_) return;
  int width = 0, height = 0;
  wholeOutput(&width, &height);
  paint({SDL_Rect{0, 0, width, height}});
}

void SdlRenderer::paint(const std::vector<SDL_Rect>& rects) {
  if (!renderer_ || rects.empty()) return;
  int width = 0, height = 0;
  const Strip strip = wholeOutput(&width, &height);
  beginPaint();
  for (const SDL_Rect& rect : rects) {
    // A picture laid straight onto the target is held to the rect by the target's own clip.
    SDL_RenderSetClipRect(renderer_.get(), &rect);
    if (directTarget_) SDL_SetClipRect(directTarget_, &rect);
    paintWithin(strip, rect);
  }
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  if (directTarget_) SDL_SetClipRect(directTarget_, nullptr);
  keepCopiesOfUnpainted(strip);
  SDL_RenderFlush(renderer_.get());
  copies_.endStrip();
  rememberPaint(width, height);
}

void SdlRenderer::rememberPaint(int width, int height) {
  painted_ = items_;  // the same size from one frame to the next: no allocation
  paintedSize_ = {width, height};
  paintedScreen_ = screenSize_;
  hasPainted_ = true;
}

void SdlRenderer::paintStrip(int top, int frameHeight) {
  if (!renderer_) return;
  int width = 0, rows = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &rows);
  const Vec2 scale{screenSize_.x > 0 ? width / screenSize_.x : 1,
                   screenSize_.y > 0 ? frameHeight / screenSize_.y : 1};
  paintWithin({scale, static_cast<float>(frameHeight), top, rows, width},
              SDL_Rect{0, 0, width, rows});
  SDL_RenderFlush(renderer_.get());
  copies_.endStrip();
}

void SdlRenderer::paintWithin(const Strip& strip, const SDL_Rect& within) {
  // What lies under an opaque fill over all of it (a screen's background)
  // would be painted over at once, the clear first of all.
  size_t first = items_.size();
  std::optional<SDL_Color> cover;
  while (first > 0 && !(cover = coverColor(items_[first - 1], strip, within))) --first;
  fillWithin(cover ? *cover : toSdlColor(kClearColor), strip, within);
  // A picture of one colour is shown by that fill, as an upload would show it (see copy()).
  if (first > 0 && items_[first - 1].texture) items_[first - 1].texture->settle();
  for (size_t i = first; i < items_.size(); ++i) {
    const SDL_Rect reach = extent(items_[i], strip);
    if (SDL_HasIntersection(&reach, &within)) paintItem(items_[i], strip);
  }
}

void SdlRenderer::fillWithin(SDL_Color color, const Strip& strip, const SDL_Rect& within) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  // A clear of the whole target is what a GPU (and llvmpipe) does fastest; it
  // ignores the clip, so a part keeps to a fill.
  if (within.x == 0 && within.y == 0 && within.w == strip.columns && within.h == strip.rows)
    SDL_RenderClear(renderer);
  else SDL_RenderFillRect(renderer, &within);
}

const std::vector<SDL_Rect>& SdlRenderer::damage() {
  int width = 0, height = 0;
  if (!renderer_) {
    damage_.reset(0, 0);
    return damage_.rects();
  }
  const Strip strip = wholeOutput(&width, &height);
  damage_.reset(width, height);
  if (!hasPainted_ || paintedSize_ != std::pair{width, height} || paintedScreen_ != screenSize_) {
    damage_.addAll();
    return damage_.rects();
  }
  for (size_t i = 0; i < std::max(items_.size(), painted_.size()); ++i) {
    const Item* was = i < painted_.size() ? &painted_[i] : nullptr;
    const Item* now = i < items_.size() ? &items_[i] : nullptr;
    if (was && now && Item::samePlace(*was, *now)) {
      // The same picture in the same place: only what changed in it, if anything.
      if (was->version != now->version) damage_.add(changedPixels(*now, was->version, strip));
      continue;
    }
    if (was) damage_.add(extent(*was, strip));
    if (now) damage_.add(extent(*now, strip));
  }
  return damage_.rects();
}

SdlRenderer::Placed SdlRenderer::place(const Item& item, const Strip& strip) {
  // SDL's pixels of the strip: y down, from the strip's top row.
  auto toSdl = [&](Vec2 p) {
    return SDL_FPoint{p.x * strip.scale.x, strip.frameHeight - p.y * strip.scale.y - strip.top};
  };
  const auto& c = item.corners;
  Placed placed{{toSdl(c[1]), toSdl(c[2]), toSdl(c[3]), toSdl(c[0])}, {0, 0, 0, 0}, false, false};
  float above = placed.points[0].y, below = placed.points[0].y;
  for (const SDL_FPoint& p : placed.points) {
    above = std::min(above, p.y);
    below = std::max(below, p.y);
  }
  placed.inStrip = below >= 0 && above <= static_cast<float>(strip.rows);
  placed.upright = upright(placed.points);
  if (placed.upright) placed.pixels = coveredPixels(placed.points[0], placed.points[2]);
  const SDL_Color& color = item.color;
  const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  if (placed.upright && white && (item.texture || item.label))
    placed.pixels = atOwnSize(placed.pixels, texelsOf(item));
  return placed;
}

SDL_Rect SdlRenderer::atOwnSize(const SDL_Rect& target, const SDL_Rect& texels) {
  auto near = [](int shown, int own) {
    const int off = std::abs(shown - own);
    return off <= 2 && off * 200 <= own;
  };
  if ((target.w == texels.w && target.h == texels.h) || !near(target.w, texels.w) ||
      !near(target.h, texels.h))
    return target;
  return {target.x + (target.w - texels.w) / 2, target.y + (target.h - texels.h) / 2, texels.w,
          texels.h};
}

SDL_Rect SdlRenderer::extent(const Item& item, const Strip& strip) {
  const Placed placed = place(item, strip);
  float left = placed.points[0].x, right = left, top = placed.points[0].y, bottom = top;
  for (const SDL_FPoint& p : placed.points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // A pixel more all round: an edge's antialiasing, and a corner that is not a number.
  if (!(left >= -1e6f && right <= 1e6f && top >= -1e6f && bottom <= 1e6f))
    return {-1000000, -1000000, 2000000, 2000000};
  const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
  return {x, y, static_cast<int>(std::ceil(right)) + 1 - x,
          static_cast<int>(std::ceil(bottom)) + 1 - y};
}

SDL_Rect SdlRenderer::changedPixels(const Item& item, uint64_t version, const Strip& strip) {
  const Placed placed = place(item, strip);
  if (!item.texture || !placed.upright) return extent(item, strip);
  const Texture::Block block = item.texture->changedSince(version);
  if (block.empty()) return {0, 0, 0, 0};
  // The block in SDL's rows, within the part of the picture shown.
  const SDL_Rect shown = texelsOf(item);
  const SDL_Rect rows{block.x, item.texture->height() - (block.y + block.height), block.width,
                      block.height};
  SDL_Rect changed;
  if (!SDL_IntersectRect(&rows, &shown, &changed)) return {0, 0, 0, 0};
  const SDL_Rect& target = placed.pixels;
  const double sx = static_cast<double>(target.w) / shown.w;
  const double sy = static_cast<double>(target.h) / shown.h;
  // A scaled copy's filter reaches a texel further: a pixel and a texel's width of margin.
  const int mx = 1 + static_cast<int>(std::ceil(sx)), my = 1 + static_cast<int>(std::ceil(sy));
  const int left = target.x + static_cast<int>(std::floor((changed.x - shown.x) * sx)) - mx;
  const int top = target.y + static_cast<int>(std::floor((changed.y - shown.y) * sy)) - my;
  const int right =
      target.x + static_cast<int>(std::ceil((changed.x + changed.w - shown.x) * sx)) + mx;
  const int bottom =
      target.y + static_cast<int>(std::ceil((changed.y + changed.h - shown.y) * sy)) + my;
  SDL_Rect pixels{left, top, right - left, bottom - top}, within;
  return SDL_IntersectRect(&pixels, &target, &within) ? within : SDL_Rect{0, 0, 0, 0};
}

std::optional<SDL_Color> SdlRenderer::coverColor(const Item& item, const Strip& strip,
                                                 const SDL_Rect& area) {
  if (item.label || (item.texture && !item.texture->solidPixel())) return std::nullopt;
  if (!item.texture && blendOf(item, true) != SDL_BLENDMODE_NONE) return std::nullopt;
  const Placed placed = place(item, strip);
  const SDL_Rect& r = placed.pixels;
  if (!placed.upright || r.x > area.x || r.y > area.y || r.x + r.w < area.x + area.w ||
      r.y + r.h < area.y + area.h)
    return std::nullopt;
  return item.texture ? item.solidFill(texelsOf(item), r) : item.color;
}

void SdlRenderer::paintItem(const Item& item, const Strip& strip) {
  if (item.texture && item.texture->width() <= 0) return;  // released since it was recorded
  if (item.showsNothing()) {
    // Shown as it is now, as an upload would have it (see copy()).
    item.texture->settle();
    return;
  }
  const Placed placed = place(item, strip);
  if (!placed.inStrip) return;  // in another strip
  if (!placed.upright) {
    triangles(item, placed.points, strip);
    return;
  }
  const SDL_Rect& target = placed.pixels;
  if (target.w <= 0 || target.h <= 0) return;
  if (const auto solid = item.texture ? item.solidFill(texelsOf(item), target) : std::nullopt) {
    fill(target, *solid, SDL_BLENDMODE_NONE);
    item.texture->settle();
  } else if (item.texture || item.label) {
    copy(item, target, strip);
  } else {
    fill(target, item.color, blendOf(item, true));
  }
}

SDL_BlendMode SdlRenderer::blendOf(const Item& item, bool opaque) {
  // Nothing shows through an opaque picture laid over normally, so it need not be blended.
  if (item.blend != SDL_BLENDMODE_BLEND) return item.blend;
  return opaque && item.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

void SdlRenderer::fill(const SDL_Rect& target, SDL_Color color, SDL_BlendMode blend) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer, &target);
}

SDL_Rect SdlRenderer::texelsOf(const Item& item) {
  if (item.source.texels.w > 0) return item.source.texels;
  return item.label ? SDL_Rect{0, 0, item.label->width, item.label->height}
                    : SDL_Rect{0, 0, item.texture->width(), item.texture->height()};
}

bool SdlRenderer::runaway(const SDL_Rect& target) {
  return target.w > kLargestScaledSide || target.h > kLargestScaledSide;
}

bool SdlRenderer::drawnFromCopy(const Item& item, const SDL_Rect& target) const {
  const SDL_Rect texels = texelsOf(item);
  const SDL_Color& color = item.color;
  const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  return software_ && !(white && texels.w == target.w && texels.h == target.h);
}

SDL_Rect SdlRenderer::shownPart(const SDL_Rect& target, const Strip& strip) {
  // A picture drawn larger than a copy is kept whole for is copied in the piece painted.
  if (static_cast<long long>(target.w) * target.h <= CopyCache::kLargestWholeCopy) return target;
  return within(target, strip.columns, strip.rows);
}

CopyCache::Copy SdlRenderer::preparedCopy(const Item& item, const SDL_Rect& target,
                                          const SDL_Rect& shown) {
  const bool whole = shown.w == target.w && shown.h == target.h;
  const SDL_Rect part = whole ? SDL_Rect{0, 0, 0, 0}
                              : SDL_Rect{shown.x - target.x, shown.y - target.y, shown.w, shown.h};
  return item.texture ? textures_.prepared(*renderer_, copies_, item.texture, texelsOf(item),
                                           target.w, target.h, part, item.color)
                      : preparedLabel(*item.label, target, part, item.color);
}

void SdlRenderer::keepCopiesOfUnpainted(const Strip& strip) {
  // Each is found, and so kept for the next paint, that may show it again.
  for (const Item& item : items_) {
    if ((!item.texture && !item.label) ||
        (item.texture && (item.texture->width() <= 0 || item.showsNothing())))
      continue;
    const Placed placed = place(item, strip);
    if (!placed.upright || placed.pixels.w <= 0 || placed.pixels.h <= 0 ||
        !drawnFromCopy(item, placed.pixels) || runaway(placed.pixels))
      continue;
    const SDL_Rect shown = shownPart(placed.pixels, strip);
    if (shown.w > 0 && shown.h > 0) preparedCopy(item, placed.pixels, shown);
  }
}

void SdlRenderer::copy(const Item& item, const SDL_Rect& target, const Strip& strip) {
  SDL_Renderer* renderer = renderer_.get();
  const SDL_Color& color = item.color;
  const SDL_Rect texels = texelsOf(item);
  if (item.texture && directTarget_ && !drawnFromCopy(item, target) &&
      item.texture->width() * item.texture->height() >= kDirectPixels) {
    blitDirect(*item.texture, texels, target, item.blend, strip.rows);
    // Shown as it is now, as an upload would have it: what changes next is
    // gathered from here (a canvas's damage is its next stroke, not them all).
    item.texture->settle();
    return;
  }
  if (drawnFromCopy(item, target)) {
    // SDL's software renderer scales through a picture of the target's size,
    // and so does a prepared copy: past this a runaway scale, not drawn.
    if (runaway(target)) return;
    const SDL_Rect shown = shownPart(target, strip);
    if (shown.w <= 0 || shown.h <= 0) return;
    const CopyCache::Copy ready = preparedCopy(item, target, shown);
    if (ready.texture) {
      SDL_SetTextureBlendMode(ready.texture, blendOf(item, ready.opaque));
      SDL_RenderCopy(renderer, ready.texture, nullptr, &shown);
      return;
    }
  }
  bool opaque = false;
  SDL_Texture* texture = baseTexture(item, &opaque);
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, blendOf(item, opaque));
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopy(renderer, texture, &texels, &target);
}

void SdlRenderer::triangles(const Item& item, const SDL_FPoint (&points)[4], const Strip& strip) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_Texture* texture = nullptr;
  int textureSide = 1;
  if (item.texture || item.label) {
    if (!(texture = baseTexture(item, nullptr))) return;
    // Coloured by their corners alone.
    SDL_SetTextureBlendMode(texture, item.blend);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    textureSide = item.label ? std::max(item.label->width, item.label->height)
                             : std::max(item.texture->width(), item.texture->height());
  } else {
    SDL_SetRenderDrawBlendMode(renderer, item.blend);
  }
  const Source& uv = item.source;
  const SDL_Color& color = item.color;
  // Upper-left first, as for the rectangles.
  const SDL_Vertex corners[4] = {{points[0], color, {uv.left, uv.top}},
                                 {points[1], color, {uv.right, uv.top}},
                                 {points[2], color, {uv.right, uv.bottom}},
                                 {points[3], color, {uv.left, uv.bottom}}};
  parts_.clear();
  partIndices_.clear();
  const SDL_FRect area{0, 0, static_cast<float>(strip.columns), static_cast<float>(strip.rows)};
  PolygonClip::cut(corners, area, software_ ? PolygonClip::cellFor(textureSide) : 0, parts_,
                   partIndices_);
  if (partIndices_.empty()) return;
  SDL_RenderGeometry(renderer, texture, parts_.data(), static_cast<int>(parts_.size()),
                     partIndices_.data(), static_cast<int>(partIndices_.size()));
}

SDL_Texture* SdlRenderer::baseTexture(const Item& item, bool* opaque) {
  if (item.label) return texts_.textureOf(*renderer_, *item.label);
  if (item.texture) return textures_.get(*renderer_, item.texture, opaque);
  return nullptr;
}

void SdlRenderer::blitDirect(const Texture& texture, const SDL_Rect& texels, const SDL_Rect& target,
                             SDL_BlendMode blend, int rows) {
  // The engine keeps rows bottom first, SDL top first, so the picture goes
  // over a row at a time, straight from the texture's own bytes.
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.bytes()),
                                                     texture.width(), texture.height(), 32,
                                                     texture.width() * 4, SDL_PIXELFORMAT_RGBA32));
  if (!view) return;
  SDL_SetSurfaceBlendMode(view.get(), blend);
  SDL_RenderFlush(renderer_.get());  // what came before lies underneath
  SDL_Rect inside = rowsWithin(target, rows);
  if (!SDL_IntersectRect(&inside, &directTarget_->clip_rect, &inside)) return;
  for (int y = inside.y; y < inside.y + inside.h; ++y) {
    const int texelRow = texels.y + (y - target.y);
    SDL_Rect from{texels.x, texture.height() - 1 - texelRow, texels.w, 1};
    SDL_Rect to{target.x, y, target.w, 1};
    SDL_BlitSurface(view.get(), &from, directTarget_, &to);
  }
}

CopyCache::Copy SdlRenderer::preparedLabel(const TextCache::Label& label, const SDL_Rect& target,
                                           const SDL_Rect& part, SDL_Color tint) {
  CopyCache::Key key;
  key.identity = &label;
  key.version = label.serial;
  key.source = {0, 0, label.width, label.height};
  key.width = target.w;
  key.height = target.h;
  key.part = part;
  key.tint = tint;
  return copies_.get(*renderer_, key, [&label] { return TextCache::whitePixels(label); });
}

}  // namespace engine
