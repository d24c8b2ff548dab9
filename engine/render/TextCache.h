#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// Rasterised labels, kept while they are drawn: an unchanged label is drawn
// from its texture without shaping or rasterising it again. Text is white;
// the label's colour is applied when it is drawn.
class TextCache {
 public:
  struct Request {
    std::string font;
    int pixelSize = 0;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at newlines
    int column = 0;     // line alignment: 0 left, 1 centre, 2 right
    std::string text;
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
  static std::string keyOf(const Request& request);
  bool rasterise(const Request& request, Label& label);

  SDL_Renderer& renderer_;
  FontLibrary& fonts_;
  std::unordered_map<std::string, Label> labels_;
  std::set<std::string> reported_;
  uint64_t frame_ = 1;
  int rasterisations_ = 0;
};

}  // namespace engine
