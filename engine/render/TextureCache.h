#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/gfx/Texture.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// The GPU side of engine textures. An entry is uploaded when first drawn and
// again only when the texture's version moved on (apply() was called), so a
// texture changed many times in a frame uploads once. Entries of textures
// that are gone are dropped.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer& renderer) : renderer_(renderer) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Nullptr, with an error logged once, when SDL cannot make the texture.
  SDL_Texture* get(const std::shared_ptr<Texture>& texture);
  void dropGone();

  int uploads() const { return uploads_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    SdlTexturePtr texture;
    uint64_t version = 0;
  };
  bool create(Entry& entry, const Texture& texture);
  static void upload(SDL_Texture& target, const Texture& texture);

  SDL_Renderer& renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
  int uploads_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace engine
