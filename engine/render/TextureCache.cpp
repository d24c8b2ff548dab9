/*
 * Keeps SDL copies of engine textures in step with their version numbers. get() finds or resets
 * the entry, creates the streaming texture if there is none, and uploads the changed block, while
 * upload() reports whether that block is opaque. prepared() takes another path: it leaves the
 * scaled and tinted copies to a CopyCache and only supplies the pixels. Both paths convert through
 * toArgb() and turn the rows over, and both add to the same upload count.
 */
#include "engine/render/TextureCache.h"

#include <bit>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool TextureCache::create(SDL_Renderer& renderer, Entry& entry, const Texture& texture) {
  entry.texture.reset(SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, texture.width(),
                                        texture.height()));
  if (!entry.texture) {
    if (!reportedFailure_)
      Log::error("Cannot make a " + std::to_string(texture.width()) + " x " +
                 std::to_string(texture.height()) + " texture: " + SDL_GetError());
    reportedFailure_ = true;
    return false;
  }
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  // Version 0 marks a copy with no pixels yet, for which get() picks the whole picture as the
  // changed block.
  entry.version = 0;
  return true;
}

TextureCache::Entry& TextureCache::entryOf(const std::shared_ptr<Texture>& texture) {
  // A missing entry is created here with an empty weak pointer, which counts as expired, so new
  // and reused addresses take the same path below.
  Entry& entry = entries_[texture.get()];
  // A dead entry at this address belonged to an earlier texture.
  if (entry.source.expired()) {
    entry = Entry{};
    entry.source = texture;
  }
  return entry;
}

SDL_Texture* TextureCache::get(SDL_Renderer& renderer, const std::shared_ptr<Texture>& texture,
                               bool* opaque) {
  if (!texture) return nullptr;
  Entry& entry = entryOf(texture);
  if (!entry.texture && !create(renderer, entry, *texture)) return nullptr;
  if (entry.version != texture->version()) {
    // A fresh entry takes all of it; a kept one what changed since it was uploaded.
    const Texture::Block changed = entry.version == 0
                                       ? Texture::Block{0, 0, texture->width(), texture->height()}
                                       : texture->changedSince(entry.version);
    // An opaque block on a copy that was not opaque leaves it marked as not opaque, since clear
    // pixels may remain elsewhere; only a whole upload can turn the flag back on.
    const bool whole = changed.width == texture->width() && changed.height == texture->height();
    const bool blockOpaque = upload(*entry.texture, *texture, changed);
    // Part of a picture opaque before stays opaque only if the part is too.
    entry.opaque = blockOpaque && (whole || entry.opaque);
    entry.version = texture->version();
    texture->settle();
    ++uploads_;
  }
  if (opaque) *opaque = entry.opaque;
  return entry.texture.get();
}

bool TextureCache::upload(SDL_Texture& target, const Texture& texture,
                          const Texture::Block& block) {
  // An empty block counts as opaque, so get() keeps the flag the entry had.
  if (block.empty()) return true;
  // Top row first, as SDL keeps pictures: upright quads then need no flip,
  // which SDL's software renderer would draw through a slow rotating copy.
  const SDL_Rect rows{block.x, texture.height() - (block.y + block.height), block.width,
                      block.height};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(&target, &rows, &pixels, &pitch) != 0) return false;
  uint32_t alphas = 0xFF000000u;
  for (int row = 0; row < rows.h; ++row) {
    // In a texture 100 high, a block at y 10 with height 20 has rows.y 70: row 0 reads source row
    // 29, the block's top, and row 19 reads source row 10.
    const int fromBottom = texture.height() - 1 - (rows.y + row);
    const uint8_t* from =
        texture.bytes() + (static_cast<size_t>(fromBottom) * texture.width() + block.x) * 4;
    // The locked pointer already starts at the corner of the block, so the target needs no x or y
    // offset, unlike the source.
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                           static_cast<size_t>(row) * pitch);
    alphas &= toArgb(from, to, rows.w);
  }
  SDL_UnlockTexture(&target);
  // A single alpha of 0xFE clears a bit in the combined value, so one pixel that is not opaque is
  // enough for false.
  return (alphas & 0xFF000000u) == 0xFF000000u;
}

namespace {
// RGBA bytes read as a little-endian word hold A B G R from the top; ARGB
// wants A R G B: red and blue trade places.
static_assert(std::endian::native == std::endian::little);
// The bytes 11 22 33 44 (hex) are read as 0x44332211 and become 0x44112233; alpha and green stay
// in place.
uint32_t argbOfRgba(uint32_t rgba) {
  return (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu);
}
}  // namespace

// Ten pixels go as two groups of four and two single ones. A count of 0 writes nothing and returns
// all bits set, which reads as opaque.
uint32_t TextureCache::toArgb(const uint8_t* rgba, uint32_t* argb, int count) {
  // Four pixels at a time, in a shape the compiler turns into vector instructions.
  uint32_t all[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t words[4];
    // Copying through memcpy lets the byte data be read as words whatever its alignment.
    std::memcpy(words, rgba + static_cast<size_t>(i) * 4, sizeof words);
    for (int lane = 0; lane < 4; ++lane) {
      words[lane] = argbOfRgba(words[lane]);
      all[lane] &= words[lane];
    }
    std::memcpy(argb + i, words, sizeof words);
  }
  uint32_t together = all[0] & all[1] & all[2] & all[3];
  for (; i < count; ++i) {
    uint32_t word;
    std::memcpy(&word, rgba + static_cast<size_t>(i) * 4, sizeof word);
    argb[i] = argbOfRgba(word);
    together &= argb[i];
  }
  return together;
}

CopyCache::Copy TextureCache::prepared(SDL_Renderer& renderer, CopyCache& copies,
                                       const std::shared_ptr<Texture>& texture,
                                       const SDL_Rect& texels, int width, int height,
                                       const SDL_Rect& part, SDL_Color tint) {
  // Called for its effect alone: the texture gets an entry, which size() counts and dropGone()
  // later removes, but no SDL texture is made here.
  entryOf(texture);
  CopyCache::Key key;
  key.identity = texture.get();
  // With the version in the key, a changed picture does not match copies made from the old one.
  key.version = texture->version();
  key.source = texels;
  key.width = width;
  key.height = height;
  key.part = part;
  key.tint = tint;
  // The cache's own count shows whether the call below made a copy; a copy that was found leaves
  // uploads_ alone.
  const int madeBefore = copies.made();
  const CopyCache::Copy copy = copies.get(
      renderer, key, [&] { return argbOf(*texture, texels); }, texture,
      [&](SDL_Surface& target) { writeArgb(*texture, texels, target); });
  if (copies.made() != madeBefore) ++uploads_;
  return copy;
}

// Null when SDL cannot allocate the surface.
SurfacePtr TextureCache::argbOf(const Texture& texture, const SDL_Rect& texels) {
  SurfacePtr picture(
      SDL_CreateRGBSurfaceWithFormat(0, texels.w, texels.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (picture) writeArgb(texture, texels, *picture);
  return picture;
}

// TEXELS must lie inside the texture, as the rows and columns are used without clamping. The
// combined alpha from toArgb() is not needed here.
void TextureCache::writeArgb(const Texture& texture, const SDL_Rect& texels, SDL_Surface& to) {
  for (int row = 0; row < texels.h; ++row) {
    const int fromBottom = texture.height() - 1 - (texels.y + row);
    const uint8_t* from =
        texture.bytes() + (static_cast<size_t>(fromBottom) * texture.width() + texels.x) * 4;
    toArgb(from,
           reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                       static_cast<size_t>(row) * to.pitch),
           texels.w);
  }
}

void TextureCache::dropGone() {
  std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
}

void TextureCache::dropGoneInto(std::vector<SdlTexturePtr>& into) {
  // Textures are moved out before dropGone() erases the entries, which would otherwise free them.
  for (auto& [texture, entry] : entries_)
    if (entry.source.expired() && entry.texture) into.push_back(std::move(entry.texture));
  dropGone();
}

}  // namespace engine
