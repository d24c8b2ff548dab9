/*
 * Keeps one SDL texture for each live Texture, keyed by its address. A lookup creates the SDL
 * texture on first use or when the entry's owner has expired, then uploads the pixels only if the
 * recorded version differs from the texture's.
 */
#include "engine/gfx/TextureCache.h"

#include "engine/core/Log.h"

namespace engine {

bool TextureCache::create(Entry& entry, const Texture& texture) {
  entry.texture.reset(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_STATIC, texture.width(),
                                        texture.height()));
  if (!entry.texture) {
    // Only the first failure is logged; the entry stays without an SDL texture, so each later get
    // tries again.
    if (!reportedFailure_)
      Log::error("Cannot make a " + std::to_string(texture.width()) + " x " +
                 std::to_string(texture.height()) + " texture: " + SDL_GetError());
    reportedFailure_ = true;
    return false;
  }
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  entry.version = 0;
  return true;
}

SDL_Texture* TextureCache::get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  Entry& entry = entries_[texture.get()];
  // A dead entry at this address belonged to an earlier texture.
  if (entry.source.expired() || !entry.texture) {
    entry.source = texture;
    if (!create(entry, *texture)) return nullptr;
  }
  if (entry.version != texture->version()) {
    // The pitch is in bytes: four for each RGBA32 pixel, with no padding between rows.
    SDL_UpdateTexture(entry.texture.get(), nullptr, texture->bytes(), texture->width() * 4);
    entry.version = texture->version();
    ++uploads_;
  }
  return entry.texture.get();
}

void TextureCache::dropGone() {
  std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
}

}  // namespace engine
