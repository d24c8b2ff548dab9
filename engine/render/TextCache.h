#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// Rasterised labels, kept while they are drawn: an unchanged label is drawn
// from its texture without shaping or rasterising it again, and looking it up
// allocates nothing. A label is rasterised when it is first recorded and kept
// as its coverage alone, a byte a pixel (rasterised text is white, so that is
// all there is to it); it becomes the renderer's texture when it is first
// painted, so recording needs no renderer. The label's colour is applied when
// it is drawn.
class TextCache {
 public:
  // Views into the label being drawn; the cache copies what it keeps.
  struct Request {
    std::string_view font;
    int pixelSize = 0;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at newlines
    int column = 0;     // line alignment: 0 left, 1 centre, 2 right
    std::string_view text;
    friend bool operator==(const Request&, const Request&) = default;
  };
  struct Label {
    std::vector<uint8_t> coverage;  // alpha, rows from the top
    SdlTexturePtr texture;          // made from the coverage when first painted
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
    uint64_t serial = 0;  // no two labels share one, whatever their address
  };

  explicit TextCache(FontLibrary& fonts) : fonts_(fonts) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Nullptr when the label cannot be drawn; the reason is logged once per font.
  // The label stays until endFrame() finds it unused for a while, or clear().
  Label* get(const Request& request);
  // The label's texture on RENDERER, made on first use; nullptr when SDL cannot make it.
  SDL_Texture* textureOf(SDL_Renderer& renderer, Label& label);
  // The label as white ARGB8888 pixels with its coverage in alpha, top row first.
  static SurfacePtr whitePixels(const Label& label);
  // Drops labels that were not drawn for a while.
  void endFrame();
  // Drops every label (a renderer or a scene that goes away).
  void clear() { labels_.clear(); }
  // The same, the labels' textures put in INTO instead of freed.
  void clearInto(std::vector<SdlTexturePtr>& into);

  int rasterisations() const { return rasterisations_; }
  size_t size() const { return labels_.size(); }

 private:
  struct Key {
    std::string font;
    int pixelSize, wrapWidth, column;
    std::string text;
    Request request() const { return {font, pixelSize, wrapWidth, column, text}; }
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const Request& request) const;
    size_t operator()(const Key& key) const { return (*this)(key.request()); }
  };
  struct Equal {
    using is_transparent = void;
    static Request of(const Request& request) { return request; }
    static Request of(const Key& key) { return key.request(); }
    bool operator()(const auto& a, const auto& b) const { return of(a) == of(b); }
  };

  bool rasterise(const Request& request, Label& label);

  FontLibrary& fonts_;
  std::unordered_map<Key, Label, Hash, Equal> labels_;
  std::set<std::string, std::less<>> reported_;
  uint64_t frame_ = 1;
  uint64_t serials_ = 0;
  int rasterisations_ = 0;
  bool reportedTexture_ = false;
};

}  // namespace engine
