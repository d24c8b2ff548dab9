#include "engine/render/CopyCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace engine {

bool operator==(const CopyCache::Key& a, const CopyCache::Key& b) {
  return a.identity == b.identity && a.version == b.version && a.source.x == b.source.x &&
         a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h &&
         a.width == b.width && a.height == b.height && a.part.x == b.part.x &&
         a.part.y == b.part.y && a.part.w == b.part.w && a.part.h == b.part.h &&
         a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b &&
         a.tint.a == b.tint.a;
}

size_t CopyCache::Hash::operator()(const Key& key) const {
  size_t hash = std::hash<const void*>()(key.identity) ^ key.version;
  uint32_t tint;
  std::memcpy(&tint, &key.tint, sizeof tint);
  for (const int part :
       {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height, key.part.x,
        key.part.y, key.part.w, key.part.h, static_cast<int>(tint)})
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
  SurfacePtr sized = key.part.w > 0 ? scaledPart(*picture, key.width, key.height, key.part)
                                    : scaled(std::move(picture), key.width, key.height);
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

namespace {

// Where target pixel I of COUNT falls among the SOURCE pixels: the first of the
// two it lies between, and how far towards the second (pixel centres line up).
struct Tap {
  int first, second;
  uint32_t weight;  // of the second, in 1/256
};

Tap tapOf(int i, int count, int source) {
  const double at = (i + 0.5) * source / count - 0.5;
  const double clamped = std::clamp(at, 0.0, static_cast<double>(source - 1));
  const int first = static_cast<int>(clamped);
  return {first, std::min(first + 1, source - 1),
          static_cast<uint32_t>(std::lround((clamped - first) * 256))};
}

uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    out |= ((x * (256 - weight) + y * weight + 128) >> 8) << shift;
  }
  return out;
}

const uint32_t* rowOf(const SDL_Surface& surface, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                           static_cast<size_t>(y) * surface.pitch);
}

}  // namespace

SurfacePtr CopyCache::scaledPart(const SDL_Surface& source, int width, int height,
                                 const SDL_Rect& part) {
  if (source.w <= 0 || source.h <= 0 || width <= 0 || height <= 0) return nullptr;
  SurfacePtr target(
      SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!target) return nullptr;
  std::vector<Tap> columns(static_cast<size_t>(part.w));
  for (int x = 0; x < part.w; ++x) columns[x] = tapOf(part.x + x, width, source.w);
  for (int y = 0; y < part.h; ++y) {
    const Tap row = tapOf(part.y + y, height, source.h);
    const uint32_t* upper = rowOf(source, row.first);
    const uint32_t* lower = rowOf(source, row.second);
    auto* out = const_cast<uint32_t*>(rowOf(*target, y));
    for (int x = 0; x < part.w; ++x) {
      const Tap& c = columns[x];
      out[x] = mix(mix(upper[c.first], upper[c.second], c.weight),
                   mix(lower[c.first], lower[c.second], c.weight), row.weight);
    }
  }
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
