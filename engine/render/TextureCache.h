#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Texture.h"
#include "engine/render/CopyCache.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// The renderer's copies of engine textures, in ARGB8888 (the order SDL's
// software blits are quickest with). An entry is uploaded when first
// drawn and again only when the texture's version moved on (apply() was
// called), so a texture changed many times in a frame uploads once, and then
// only the block that changed (Texture::changedSince), row by row in the
// copy's own order, top first. Entries of textures that are gone are dropped,
// copy and all.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Nullptr, with an error logged once, when SDL cannot make the texture.
  // OPAQUE, when given, tells whether every pixel is fully opaque.
  SDL_Texture* get(SDL_Renderer& renderer, const std::shared_ptr<Texture>& texture,
                   bool* opaque = nullptr);
  // The block TEXELS (rows from the top) of TEXTURE at WIDTH x HEIGHT with TINT
  // multiplied in, kept in COPIES (for a software renderer); made again when the
  // texture's version moves on, which counts as an upload.
  CopyCache::Copy prepared(SDL_Renderer& renderer, CopyCache& copies,
                           const std::shared_ptr<Texture>& texture, const SDL_Rect& texels,
                           int width, int height, const SDL_Rect& part, SDL_Color tint);
  void dropGone();
  // The same, the gone textures put in INTO instead of freed.
  void dropGoneInto(std::vector<SdlTexturePtr>& into);
  // Every copy, for a renderer that goes away.
  void clear() { entries_.clear(); }

  int uploads() const { return uploads_; }

  // Packs COUNT pixels of RGBA bytes into ARGB8888; returns them ANDed together.
  static uint32_t toArgb(const uint8_t* rgba, uint32_t* argb, int count);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    SdlTexturePtr texture;
    uint64_t version = 0;
    bool opaque = false;
  };
  bool create(SDL_Renderer& renderer, Entry& entry, const Texture& texture);
  // The entry of TEXTURE, emptied when it belonged to an earlier texture at that address.
  Entry& entryOf(const std::shared_ptr<Texture>& texture);
  static SurfacePtr argbOf(const Texture& texture, const SDL_Rect& texels);
  // TEXELS of TEXTURE as ARGB8888, top row first, into TO (of their size).
  static void writeArgb(const Texture& texture, const SDL_Rect& texels, SDL_Surface& to);
  // Copies the pixels of BLOCK; true when every one of them is fully opaque.
  static bool upload(SDL_Texture& target, const Texture& texture, const Texture::Block& block);

  std::unordered_map<const Texture*, Entry> entries_;
  int uploads_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace engine
