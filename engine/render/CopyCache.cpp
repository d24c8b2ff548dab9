/*
 * Makes and keeps textures that hold a picture already scaled, cut and tinted. On a miss in both
 * maps, get() has the pixels either written straight into a locked streaming texture or fetched as
 * a surface and stretched or cut into one; tint() then multiplies in the colour, sets the channel
 * order and reports whether the result is opaque. keeping_ decides which map a new copy joins. A
 * hit sets the entry's used flag, which dropUnused() and endStrip() read and then clear, each for
 * its own map.
 */
#include "engine/render/CopyCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace engine {

// Compares every field of Key; a field added there must be added here too, or copies that look
// different would be taken for one another.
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
  // The four colour bytes are taken as one integer, so the tint costs a single round of the loop.
  std::memcpy(&tint, &key.tint, sizeof tint);
  for (const int part :
       {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height, key.part.x,
        key.part.y, key.part.w, key.part.h, static_cast<int>(tint)})
    hash = hash * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(part));
  return hash;
}

CopyCache::Entry* CopyCache::usable(Entries& entries, const Key& key,
                                    const std::weak_ptr<const void>& source) {
  auto found = entries.find(key);
  if (found == entries.end()) return nullptr;
  // An expired source is stale only when the caller brings a living one: that is a new picture at
  // an old address. A caller that passes no source has an expired pointer on both sides, and its
  // entry stays usable.
  if (found->second.source.expired() && !source.expired()) {
    entries.erase(found);
    return nullptr;
  }
  found->second.used = true;
  return &found->second;
}

CopyCache::Copy CopyCache::get(SDL_Renderer& renderer, const Key& key, const Pixels& pixels,
                               std::weak_ptr<const void> source, const Writer& writer) {
  if (const Entry* kept = usable(copies_, key, source)) return {kept->texture.get(), kept->opaque};
  if (const Entry* kept = usable(passing_, key, source)) return {kept->texture.get(), kept->opaque};
  Entry entry;
  entry.source = std::move(source);
  // A writer fills a surface of the source part's own size, so it serves only a whole, unscaled
  // copy; a piece or another size needs the picture from pixels().
  const bool ownSize = key.part.w <= 0 && key.width == key.source.w && key.height == key.source.h;
  if (writer && ownSize) {
    if (!makeWritten(renderer, writer, key, entry)) return {};
  } else {
    SurfacePtr picture = pixels();
    if (!picture || !make(renderer, *picture, key, entry)) return {};
  }
  SDL_SetTextureBlendMode(entry.texture.get(),
                          entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  ++made_;
  // Taken before the entry is moved into its map. The texture stays where it is, so the pointer
  // holds until that entry is dropped.
  const Copy copy{entry.texture.get(), entry.opaque};
  (keeping_ ? copies_ : passing_).emplace(key, std::move(entry));
  return copy;
}

bool CopyCache::make(SDL_Renderer& renderer, SDL_Surface& picture, const Key& key,
                     Entry& entry) const {
  // A piece of a picture drawn very large is scaled on its own first.
  SurfacePtr piece;
  // The piece comes back already at its final size, so sameSize holds below and the stretch, which
  // reads the whole picture, is skipped.
  if (key.part.w > 0 && !(piece = scaledPart(picture, key.width, key.height, key.part)))
    return false;
  const int width = piece ? piece->w : key.width, height = piece ? piece->h : key.height;
  // Sized and tinted straight into the texture's own pixels: no picture in between.
  SurfacePtr target = lockedTexture(renderer, width, height, entry);
  // No texture means that nothing is locked. A texture without a surface is still locked, so that
  // case goes on to the unlock.
  if (!entry.texture) return false;
  const SDL_Surface& from = piece ? *piece : picture;
  const bool sameSize = from.w == width && from.h == height;
  // The filter SDL's software renderer uses for a texture drawn scaled.
  const bool made =
      target && (sameSize || SDL_SoftStretchLinear(&picture, nullptr, target.get(), nullptr) == 0);
  // Stretched as the picture's own layout, then put in the texture's by tint().
  if (made)
    entry.opaque =
        tint(sameSize ? from : *target, *target, key.tint, copyFormat_ != SDL_PIXELFORMAT_ARGB8888);
  // The unlock hands the written pixels to SDL, and it is due after a failed stretch as well.
  SDL_UnlockTexture(entry.texture.get());
  return made;
}

bool CopyCache::makeWritten(SDL_Renderer& renderer, const Writer& writer, const Key& key,
                            Entry& entry) const {
  SurfacePtr target = lockedTexture(renderer, key.width, key.height, entry);
  if (!entry.texture) return false;
  if (target) {
    writer(*target);
    // Reads and writes the same surface, which tint() allows because it reads each pixel before
    // overwriting it.
    entry.opaque = tint(*target, *target, key.tint, copyFormat_ != SDL_PIXELFORMAT_ARGB8888);
  }
  SDL_UnlockTexture(entry.texture.get());
  return target != nullptr;
}

SurfacePtr CopyCache::lockedTexture(SDL_Renderer& renderer, int width, int height,
                                    Entry& entry) const {
  entry.texture.reset(
      SDL_CreateTexture(&renderer, copyFormat_, SDL_TEXTUREACCESS_STREAMING, width, height));
  void* pixels = nullptr;
  int pitch = 0;
  if (!entry.texture) return nullptr;
  if (SDL_LockTexture(entry.texture.get(), nullptr, &pixels, &pitch) != 0) {
    // Dropping the texture tells the callers that there is no lock to release.
    entry.texture.reset();
    return nullptr;
  }
  // The surface only borrows the texture's pixels, so they may be written until the unlock, and
  // freeing it leaves them alone. It is labelled ARGB8888 even when copyFormat_ is not; tint()
  // swaps red and blue at the end to make up for that.
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                       SDL_PIXELFORMAT_ARGB8888));
}

void CopyCache::clearInto(std::vector<SdlTexturePtr>& into) {
  for (Entries* entries : {&copies_, &passing_})
    for (auto& [key, entry] : *entries) into.push_back(std::move(entry.texture));
  // The entries have given their textures away, and a later hit on one would return a null
  // texture.
  clear();
}

void CopyCache::endStrip() {
  // The strip's commands still use these copies: SDL draws them before letting a texture go.
  std::erase_if(passing_, [](const auto& item) { return !item.second.used; });
  // A new entry starts as used, so it survives the strip that made it and must be asked for again
  // in the next one to stay.
  for (auto& [key, entry] : passing_) entry.used = false;
}

void CopyCache::dropUnused() {
  std::erase_if(copies_, [](const auto& item) { return !item.second.used; });
  for (auto& [key, entry] : copies_) entry.used = false;
}

void CopyCache::setTargetFormat(uint32_t format) {
  if (format == targetFormat_) return;
  targetFormat_ = format;
  // The same channels in the same order, with alpha.
  copyFormat_ =
      format == SDL_PIXELFORMAT_XBGR8888 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
  // Copies already made have the old channel order, and Key does not record it.
  clear();
}

namespace {

// Where target pixel I of COUNT falls among the SOURCE pixels: the first of the
// two it lies between, and how far towards the second (pixel centres line up).
struct Tap {
  int first, second;
  uint32_t weight;  // of the second, in 1/256
};

// Doubling 2 pixels to 4, target pixel 1 falls at 1.5 * 2 / 4 - 0.5 = 0.25: first 0, second 1,
// weight 64. Pixel 3 falls at 1.25 and is clamped to 1, where both taps are the last pixel, so
// nothing is read past the edge.
Tap tapOf(int i, int count, int source) {
  const double at = (i + 0.5) * source / count - 0.5;
  const double clamped = std::clamp(at, 0.0, static_cast<double>(source - 1));
  const int first = static_cast<int>(clamped);
  return {first, std::min(first + 1, source - 1),
          static_cast<uint32_t>(std::lround((clamped - first) * 256))};
}

// Blends each of the four bytes separately, and the 128 rounds to nearest: 10 and 20 at weight 64
// give (1920 + 1280 + 128) >> 8 = 13. The weights add up to 256, so a result never spills into the
// next byte.
uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    out |= ((x * (256 - weight) + y * weight + 128) >> 8) << shift;
  }
  return out;
}

// Steps by pitch in bytes, since a row may be padded beyond its pixels. Y must lie inside the
// surface.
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
  // The horizontal taps are the same for each row, so they are worked out once.
  std::vector<Tap> columns(static_cast<size_t>(part.w));
  for (int x = 0; x < part.w; ++x) columns[x] = tapOf(part.x + x, width, source.w);
  for (int y = 0; y < part.h; ++y) {
    // Positions are counted in the whole drawn picture, not in the piece, which is what makes
    // neighbouring pieces agree at their edges.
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

bool CopyCache::tint(const SDL_Surface& from, SDL_Surface& to, SDL_Color tint, bool swap) {
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const auto tinted = [&](uint32_t pixel) {
    if (!white) {
      // Integer division rounds down: a channel of 200 under a tint of 128 becomes 25600 / 255 =
      // 100.
      const uint32_t a = (pixel >> 24) * tint.a / 255;
      const uint32_t r = ((pixel >> 16) & 0xFF) * tint.r / 255;
      const uint32_t g = ((pixel >> 8) & 0xFF) * tint.g / 255;
      const uint32_t b = (pixel & 0xFF) * tint.b / 255;
      pixel = a << 24 | r << 16 | g << 8 | b;
    }
    // Alpha and green stay put while the outer two colours change places: 0xFF112233 becomes
    // 0xFF332211.
    if (swap) pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
    return pixel;
  };
  // Pictures come in runs of equal pixels (a glyph's clear ground, a stripe):
  // a pixel like the one before it takes that one's result.
  uint32_t lastIn = 0, lastOut = tinted(0);
  // Keeps only the alpha bits that all pixels share, so the byte is still 0xFF at the end only if
  // each alpha was 255.
  uint32_t alphas = 0xFF000000u;
  for (int y = 0; y < to.h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from.pixels) +
                                                       static_cast<size_t>(y) * from.pitch);
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                            static_cast<size_t>(y) * to.pitch);
    for (int x = 0; x < to.w; ++x) {
      if (in[x] != lastIn) {
        lastIn = in[x];
        lastOut = tinted(lastIn);
      }
      out[x] = lastOut;
      alphas &= lastOut;
    }
  }
  return alphas == 0xFF000000u;
}

}  // namespace engine
