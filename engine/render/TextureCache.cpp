#include "engine/render/TextureCache.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool TextureCache::create(Entry& entry, const Texture& texture) {
  entry.texture.reset(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGBA32,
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
    upload(*entry.texture, *texture);
    entry.version = texture->version();
    ++uploads_;
  }
  return entry.texture.get();
}

void TextureCache::upload(SDL_Texture& target, const Texture& texture) {
  // Top row first, as SDL keeps pictures: upright quads then need no flip,
  // which SDL's software renderer would draw through a slow rotating copy.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(&target, nullptr, &pixels, &pitch) != 0) return;
  const size_t rowBytes = static_cast<size_t>(texture.width()) * 4;
  for (int row = 0; row < texture.height(); ++row)
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                texture.bytes() + static_cast<size_t>(texture.height() - 1 - row) * rowBytes,
                rowBytes);
  SDL_UnlockTexture(&target);
}

void TextureCache::dropGone() {
  std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
}

}  // namespace engine
