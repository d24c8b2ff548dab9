#include "engine/render/CopyCache.h"

#include <cstring>
#include <initializer_list>

namespace engine {

bool operator==(const CopyCache::Key& a, const CopyCache::Key& b) {
  return a.identity == b.identity && a.version == b.version && a.source.x == b.source.x &&
         a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h &&
         a.width == b.width && a.height == b.height && a.tint.r == b.tint.r &&
         a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a;
}

size_t CopyCache::Hash::operator()(const Key& key) const {
  size_t hash = std::hash<const void*>()(key.identity) ^ key.version;
  uint32_t tint;
  std::memcpy(&tint, &key.tint, sizeof tint);
  for (const int part : {key.source.x, key.source.y, key.source.w, key.source.h, key.width,
                         key.height, static_cast<int>(tint)})
    hash = hash * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(part));
  return hash;
}

CopyCache::Copy CopyCache::get(SDL_Renderer& renderer, const Key& key, const Pixels& pixels,
                               std::weak_ptr<const void> source) {
  return getIn(renderer, key, pixels, std::move(source), copyFormat_);
}

CopyCache::Copy CopyCache::getIn(SDL_Renderer& renderer, const Key& key, const Pixels& pixels,
                                 std::weak_ptr<const void> source, uint32_t format) {
  auto found = copies_.find(key);
  if (found != copies_.end()) {
    const bool stale = found->second.source.expired() && !source.expired();
    if (!stale) {
      found->second.used = true;
      return {found->second.texture.get(), found->second.opaque};
    }
    copies_.erase(found);
  }
  SurfacePtr picture = pixels();
  if (!picture) return {};
  SurfacePtr sized = scaled(std::move(picture), key.width, key.height);
  if (!sized) return {};
  Entry entry;
  entry.source = std::move(source);
  entry.opaque = tint(*sized, key.tint);
  if (sized->format->format != format)
    sized.reset(SDL_ConvertSurfaceFormat(sized.get(), format, 0));
  if (!sized) return {};
  // The last scratch copy may still be queued: SDL draws it before letting it go.
  if (!keeping_ && key.identity) scratch_.reset();
  entry.texture.reset(SDL_CreateTextureFromSurface(&renderer, sized.get()));
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(),
                          entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  ++made_;
  const Copy copy{entry.texture.get(), entry.opaque};
  if (!keeping_ && key.identity) scratch_ = std::move(entry.texture);
  else copies_.emplace(key, std::move(entry));
  return copy;
}

CopyCache::Copy CopyCache::solid(SDL_Renderer& renderer, SDL_Color colour) {
  Key key;
  key.width = key.height = 1;
  key.tint = colour;
  // In the target's own format: stretched over the target, it is then a
  // plain fill of rows (SDL_SoftStretch), not a blit that converts each pixel.
  return getIn(
      renderer, key,
      [] {
        SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (pixel) *static_cast<uint32_t*>(pixel->pixels) = 0xFFFFFFFFu;
        return pixel;
      },
      {}, targetFormat_);
}

void CopyCache::setTargetFormat(uint32_t format) {
  if (format == targetFormat_) return;
  targetFormat_ = format;
  // The same channels in the same order, with alpha.
  copyFormat_ =
      format == SDL_PIXELFORMAT_XBGR8888 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
  clear();
}

void CopyCache::dropUnused() {
  std::erase_if(copies_, [](const auto& item) { return !item.second.used; });
  for (auto& [key, entry] : copies_) entry.used = false;
}

SurfacePtr CopyCache::scaled(SurfacePtr source, int width, int height) {
  if (source->w == width && source->h == height) return source;
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  // The filter SDL's software renderer uses for a texture drawn scaled.
  if (!target || SDL_SoftStretchLinear(source.get(), nullptr, target.get(), nullptr) != 0)
    return nullptr;
  return target;
}

bool CopyCache::tint(SDL_Surface& surface, SDL_Color tint) {
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  uint32_t alphas = 0xFF000000u;
  for (int y = 0; y < surface.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                            static_cast<size_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      uint32_t pixel = row[x];
      if (!white) {
        const uint32_t a = (pixel >> 24) * tint.a / 255;
        const uint32_t r = ((pixel >> 16) & 0xFF) * tint.r / 255;
        const uint32_t g = ((pixel >> 8) & 0xFF) * tint.g / 255;
        const uint32_t b = (pixel & 0xFF) * tint.b / 255;
        pixel = a << 24 | r << 16 | g << 8 | b;
        row[x] = pixel;
      }
      alphas &= pixel;
    }
  }
  return alphas == 0xFF000000u;
}

}  // namespace engine
