#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// Rasterised labels, kept while they are drawn: an unchanged label is drawn
// from its texture without shaping or rasterising it again, and looking it up
// allocates nothing. Text is white; the label's colour is applied when it is drawn.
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
    SdlTexturePtr texture;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };

  TextCache(SDL_Renderer& renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Nullptr when the label cannot be drawn; the reason is logged once per font.
  const Label* get(const Request& request);
  // Drops labels that were not drawn for a while.
  void endFrame();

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

  SDL_Renderer& renderer_;
  FontLibrary& fonts_;
  std::unordered_map<Key, Label, Hash, Equal> labels_;
  std::set<std::string, std::less<>> reported_;
  uint64_t frame_ = 1;
  int rasterisations_ = 0;
};

}  // namespace engine
