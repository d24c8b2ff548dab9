#include "engine/render/SdlRenderer.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
using Rect = RectTransform::Rect;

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
float projectedArea(const std::array<Vec3, 4>& q) {
  const Vec2 a = q[2].xy() - q[0].xy(), b = q[3].xy() - q[1].xy();
  return a.x * b.y - a.y * b.x;
}

SDL_Color toSdlColor(Color c) {
  return {Texture::toByte(c.r), Texture::toByte(c.g), Texture::toByte(c.b), Texture::toByte(c.a)};
}
}  // namespace

SdlRenderer::SdlRenderer(RendererPtr renderer, FontLibrary& fonts)
    : renderer_(std::move(renderer)), textures_(*renderer_), texts_(*renderer_, fonts) {
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

void SdlRenderer::record(const Runtime& runtime) {
  items_.clear();
  screenSize_ = {static_cast<float>(runtime.screenWidth()), static_cast<float>(runtime.screenHeight())};
  UiTree::drawList(runtime, tree_);
  for (const UiTree::Item& item : tree_)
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
  else if (auto* raw = dynamic_cast<const RawImage*>(&graphic)) recordRawImage(*raw, item.world, color);
  else if (auto* text = dynamic_cast<const Text*>(&graphic)) recordText(*text, item.world, color);
}

void SdlRenderer::recordImage(const Image& image, const Mat4& world, Color color) {
  const RectTransform& rect = image.rect();
  const Sprite* sprite = image.sprite.get();
  if (!sprite || !sprite->texture()) {
    add(rect.worldCorners(world), nullptr, nullptr, {}, color);
    return;
  }
  const Sprite::PixelRect& pixels = sprite->rect();
  const float width = static_cast<float>(sprite->texture()->width());
  const float height = static_cast<float>(sprite->texture()->height());
  // Sprite rects count rows from the bottom; SDL's v counts from the top.
  const UvRect uv{pixels.x / width, 1 - pixels.y / height, (pixels.x + pixels.width) / width,
                  1 - (pixels.y + pixels.height) / height};
  Rect area = rect.rect();
  if (image.preserveAspect)
    area = fitAspect(area, rect.pivot, static_cast<float>(pixels.width),
                     static_cast<float>(pixels.height));
  add(RectTransform::worldCorners(area, world), sprite->texture(), nullptr, uv, color);
}

void SdlRenderer::recordRawImage(const RawImage& image, const Mat4& world, Color color) {
  add(image.rect().worldCorners(world), image.texture, nullptr, {}, color);
}

void SdlRenderer::recordText(const Text& text, const Mat4& world, Color color) {
  if (text.text.empty() || text.fontSize <= 0) return;
  // Rasterise at the size the canvas shows, so small windows get crisp text.
  const Canvas* canvas = text.node().getComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0) return;
  const RectTransform& rect = text.rect();
  const Rect area = rect.rect();
  TextCache::Request request;
  request.font = text.font;
  request.pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
  request.wrapWidth = std::max(0, static_cast<int>(std::floor(area.width * scale)));
  request.column = static_cast<int>(text.alignment) % 3;
  request.text = text.text;
  const TextCache::Label* label = texts_.get(request);
  if (!label) return;

  const Vec2 anchor = anchorFraction(text.alignment);
  const float width = label->width / scale, height = label->height / scale;
  const Rect placed{area.x + (area.width - width) * anchor.x,
                    area.y + (area.height - height) * anchor.y, width, height};
  add(RectTransform::worldCorners(placed, world), nullptr, label->texture.get(), {}, color);
}

void SdlRenderer::add(const Quad& quad, std::shared_ptr<Texture> texture, SDL_Texture* label,
                      UvRect uv, Color color) {
  if (std::fabs(projectedArea(quad)) < 1e-3f) return;
  items_.push_back({{quad[0].xy(), quad[1].xy(), quad[2].xy(), quad[3].xy()},
                    std::move(texture), label, uv, toSdlColor(color), blend_});
}

void SdlRenderer::paint() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  // The window's drawable can differ from the screen size for a frame while it is resized.
  const Vec2 scale{screenSize_.x > 0 ? width / screenSize_.x : 1,
                   screenSize_.y > 0 ? height / screenSize_.y : 1};
  const SDL_Color clear = toSdlColor(kClearColor);
  SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_.get());
  for (const Item& item : items_) paintItem(item, scale, static_cast<float>(height));
  SDL_RenderFlush(renderer_.get());
  textures_.dropGone();
}

void SdlRenderer::paintItem(const Item& item, Vec2 scale, float outputHeight) {
  SDL_Texture* texture = item.label;
  if (item.texture && !(texture = textures_.get(item.texture))) return;
  if (texture)
    SDL_SetTextureBlendMode(texture, item.blend);
  else
    SDL_SetRenderDrawBlendMode(renderer_.get(), item.blend);
  auto toSdl = [&](Vec2 p) { return SDL_FPoint{p.x * scale.x, outputHeight - p.y * scale.y}; };
  const auto& c = item.corners;
  const UvRect& uv = item.uv;
  // Upper-left first: SDL's software renderer then finds upright rectangles
  // and blits them instead of rasterising two triangles.
  const SDL_Vertex vertices[4] = {{toSdl(c[1]), item.color, {uv.left, uv.top}},
                                  {toSdl(c[2]), item.color, {uv.right, uv.top}},
                                  {toSdl(c[3]), item.color, {uv.right, uv.bottom}},
                                  {toSdl(c[0]), item.color, {uv.left, uv.bottom}}};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_.get(), texture, vertices, 4, kIndices, 6);
}

}  // namespace engine
