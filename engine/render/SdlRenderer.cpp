#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
  texts_.clear();
  copies_.clear();
  fonts_.closeAll();
}

void SdlRenderer::record(Runtime& runtime) {
  items_.clear();
  // Copies of textures nobody draws any more go now, not at the next paint.
  textures_.dropGone();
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
  items_.push_back({{quad[0].xy(), quad[1].xy(), quad[2].xy(), quad[3].xy()},
                    std::move(texture),
                    label,
                    source,
                    toSdlColor(color),
                    blend_});
}

void SdlRenderer::paint() {
  if (!renderer_) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  beginPaint();
  paintStrip(0, height);
  shownBy(painted_);
  paintedSize_ = {static_cast<float>(width), static_cast<float>(height)};
  paintedScreen_ = screenSize_;
}

SDL_Rect SdlRenderer::paintChanges() {
  if (!renderer_) return {};
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  const SDL_Rect frame{0, 0, width, height};
  if (paintedSize_ != Vec2{static_cast<float>(width), static_cast<float>(height)} ||
      paintedScreen_ != screenSize_) {
    paint();
    return frame;
  }
  shownBy(recorded_);
  const Vec2 scale{screenSize_.x > 0 ? width / screenSize_.x : 1,
                   screenSize_.y > 0 ? height / screenSize_.y : 1};
  const SDL_Rect area = changedArea(recorded_, painted_, scale, height);
  SDL_Rect changed{};
  if (!SDL_IntersectRect(&frame, &area, &changed)) {
    painted_.swap(recorded_);
    return {};
  }
  clip_ = changed;
  SDL_RenderSetClipRect(renderer_.get(), &changed);
  if (directTarget_) SDL_SetClipRect(directTarget_, &changed);
  beginPaint();
  paintStrip(0, height);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  if (directTarget_) SDL_SetClipRect(directTarget_, nullptr);
  clip_.reset();
  painted_.swap(recorded_);
  return changed;
}

SDL_Rect SdlRenderer::changedArea(const std::vector<Shown>& shown,
                                  const std::vector<Shown>& painted, Vec2 scale, int height) const {
  // What the two frames share at their bottom and at their top is the same;
  // what lies between is what changed (a reordering included).
  size_t first = 0;
  while (first < shown.size() && first < painted.size() && shown[first] == painted[first]) ++first;
  size_t last = 0;
  while (last < shown.size() - first && last < painted.size() - first &&
         shown[shown.size() - 1 - last] == painted[painted.size() - 1 - last])
    ++last;
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  auto cover = [&](const Shown& item) {
    for (const Vec2& p : item.corners) {
      left = std::min(left, p.x * scale.x);
      right = std::max(right, p.x * scale.x);
      top = std::min(top, height - p.y * scale.y);
      bottom = std::max(bottom, height - p.y * scale.y);
    }
  };
  for (size_t i = first; i < shown.size() - last; ++i) cover(shown[i]);
  for (size_t i = first; i < painted.size() - last; ++i) cover(painted[i]);
  if (right < left) return {};
  // A pixel of slack all round for edges that antialiasing spreads.
  const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
  return {x, y, static_cast<int>(std::ceil(right)) + 1 - x,
          static_cast<int>(std::ceil(bottom)) + 1 - y};
}

void SdlRenderer::shownBy(std::vector<Shown>& shown) const {
  shown.clear();
  for (const Item& item : items_) {
    uint32_t color = 0;
    std::memcpy(&color, &item.color, sizeof color);
    shown.push_back(
        {item.corners,
         item.texture ? static_cast<const void*>(item.texture.get()) : item.label,
         item.texture ? item.texture->version() : 0,
         {item.source.texels.x, item.source.texels.y, item.source.texels.w, item.source.texels.h},
         color,
         item.blend});
  }
}

bool SdlRenderer::changedSincePaint() const {
  if (!renderer_) return true;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  if (paintedSize_.x != static_cast<float>(width) || paintedSize_.y != static_cast<float>(height))
    return true;
  shownBy(recorded_);
  return recorded_ != painted_;
}

void SdlRenderer::paintStrip(int top, int frameHeight) {
  if (!renderer_) return;
  int width = 0, rows = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &rows);
  // The window's drawable can differ from the screen size for a frame while it is resized.
  const Vec2 scale{screenSize_.x > 0 ? width / screenSize_.x : 1,
                   screenSize_.y > 0 ? frameHeight / screenSize_.y : 1};
  // A screen whose first item is an opaque colour over all of it (a scene's
  // paper) needs no clearing first: on a software renderer a clear is a pass
  // over every pixel.
  if (!coversScreen(items_)) {
    const SDL_Color clear = toSdlColor(kClearColor);
    SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
    // A clear is of the whole target, whatever the clip: a changed part gets a fill.
    if (clip_) {
      SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_.get(), &*clip_);
    } else {
      SDL_RenderClear(renderer_.get());
    }
  }
  const Strip strip{scale, static_cast<float>(frameHeight), top, rows, width};
  for (const Item& item : items_) paintItem(item, strip);
  SDL_RenderFlush(renderer_.get());
}

bool SdlRenderer::coversScreen(const std::vector<Item>& items) const {
  if (items.empty()) return false;
  const Item& first = items.front();
  if (first.texture || first.label || first.color.a != 255 || first.blend != SDL_BLENDMODE_BLEND)
    return false;
  const auto& c = first.corners;  // lower-left, upper-left, upper-right, lower-right
  return c[0].x <= 0 && c[1].x <= 0 && c[0].y <= 0 && c[3].y <= 0 && c[2].x >= screenSize_.x &&
         c[3].x >= screenSize_.x && c[1].y >= screenSize_.y && c[2].y >= screenSize_.y;
}

void SdlRenderer::paintItem(const Item& item, const Strip& strip) {
  // SDL's pixels of the strip: y down, from the strip's top row.
  auto toSdl = [&](Vec2 p) {
    return SDL_FPoint{p.x * strip.scale.x, strip.frameHeight - p.y * strip.scale.y - strip.top};
  };
  const auto& c = item.corners;
  const SDL_FPoint points[4] = {toSdl(c[1]), toSdl(c[2]), toSdl(c[3]), toSdl(c[0])};
  float above = points[0].y, below = points[0].y;
  for (const SDL_FPoint& p : points) {
    above = std::min(above, p.y);
    below = std::max(below, p.y);
  }
  if (below < 0 || above > static_cast<float>(strip.rows)) return;  // in another strip
  if (!upright(points)) {
    triangles(item, points, strip);
    return;
  }
  const SDL_Rect target = coveredPixels(points[0], points[2]);
  if (target.w <= 0 || target.h <= 0) return;
  if (item.texture || item.label) copy(item, target, strip);
  else fill(target, item, strip);
}

SDL_BlendMode SdlRenderer::blendOf(const Item& item, bool opaque) {
  // Nothing shows through an opaque picture laid over normally, so it need not be blended.
  if (item.blend != SDL_BLENDMODE_BLEND) return item.blend;
  return opaque && item.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

void SdlRenderer::fill(const SDL_Rect& target, const Item& item, const Strip& strip) {
  SDL_Renderer* renderer = renderer_.get();
  const SDL_Color& color = item.color;
  const SDL_BlendMode blend = blendOf(item, true);
  // The one-pixel texture is stretched over the part inside the strip only:
  // SDL would stretch one that sticks out through a scratch picture.
  if (blend == SDL_BLENDMODE_NONE && software_)
    if (const CopyCache::Copy solid = copies_.solid(*renderer, color); solid.texture) {
      // And inside the part being painted again: SDL would shrink the pixel
      // it stretches to nothing where the clip cuts the target.
      SDL_Rect inside = within(target, strip.columns, strip.rows);
      if (clip_ && !SDL_IntersectRect(&inside, &*clip_, &inside)) return;
      if (inside.w > 0 && inside.h > 0) SDL_RenderCopy(renderer, solid.texture, nullptr, &inside);
      return;
    }
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer, &target);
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

void SdlRenderer::copy(const Item& item, SDL_Rect target, const Strip& strip) {
  SDL_Renderer* renderer = renderer_.get();
  const SDL_Color& color = item.color;
  SDL_Rect texels = item.source.texels;
  if (texels.w <= 0) {
    texels = item.label ? SDL_Rect{0, 0, item.label->width, item.label->height}
                        : SDL_Rect{0, 0, item.texture->width(), item.texture->height()};
  }
  const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
  if (white && software_) target = atOwnSize(target, texels);
  const bool plain = white && texels.w == target.w && texels.h == target.h;
  if (plain && item.texture && directTarget_ &&
      item.texture->width() * item.texture->height() >= kDirectPixels) {
    blitDirect(*item.texture, texels, target, item.blend, strip.rows);
    return;
  }
  // SDL's software renderer scales through a picture of the target's size, and
  // so does a prepared copy: past this a runaway scale, not drawn.
  if (software_ && (target.w > kLargestScaledSide || target.h > kLargestScaledSide)) return;
  if (software_ && !plain) {
    // A picture drawn larger than a copy is kept whole for is copied in the piece painted.
    const bool whole = static_cast<long long>(target.w) * target.h <= CopyCache::kLargestWholeCopy;
    const SDL_Rect shown = whole ? target : within(target, strip.columns, strip.rows);
    if (shown.w <= 0 || shown.h <= 0) return;
    const SDL_Rect part = whole
                              ? SDL_Rect{0, 0, 0, 0}
                              : SDL_Rect{shown.x - target.x, shown.y - target.y, shown.w, shown.h};
    const CopyCache::Copy ready = item.texture
                                      ? textures_.prepared(*renderer, copies_, item.texture, texels,
                                                           target.w, target.h, part, color)
                                      : preparedLabel(*item.label, target, part, color);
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
  const SDL_Rect inside = rowsWithin(target, rows);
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
