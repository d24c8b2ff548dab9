/*
 * Turns text requests into alpha masks and, when painting, into SDL textures. get() looks a
 * request up, rasterises it on a miss and stamps the label with the current frame; textureOf()
 * later expands the mask to white pixels and makes the texture from them. endFrame() drops labels
 * by their stamp and then advances the frame counter, so the keeping time counts calls to
 * endFrame(), not seconds.
 */
#include "engine/render/TextCache.h"

#include <initializer_list>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Half a second at 60 frames a second: a label that blinks keeps its pixels.
constexpr uint64_t kKeepFrames = 30;
// Indexed by Request::column, so the order must stay left, centre, right and a column must be 0 to
// 2.
const int kWrappedAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                              TTF_WRAPPED_ALIGN_RIGHT};
}  // namespace

// A stored Key is hashed through its request(), so it and a Request with equal fields give the
// same value, which finding by views depends on.
size_t TextCache::Hash::operator()(const Request& request) const {
  size_t hash = std::hash<std::string_view>()(request.text);
  for (const size_t part :
       {std::hash<std::string_view>()(request.font), static_cast<size_t>(request.pixelSize),
        static_cast<size_t>(request.wrapWidth), static_cast<size_t>(request.column)})
    hash = hash * 1000003u ^ part;
  return hash;
}

TextCache::Label* TextCache::get(const Request& request) {
  auto found = labels_.find(request);
  if (found == labels_.end()) {
    // A label that failed is kept too, empty, so it is not retried every frame.
    Label label;
    label.serial = ++serials_;
    // The result can be ignored: a failure leaves the coverage empty, which the return below
    // tests.
    rasterise(request, label);
    Key key{std::string(request.font), request.pixelSize, request.wrapWidth, request.column,
            std::string(request.text)};
    found = labels_.emplace(std::move(key), std::move(label)).first;
  }
  // Failed labels are stamped too, so one that is still asked for stays and is not tried again.
  found->second.lastFrame = frame_;
  Label& label = found->second;
  return label.coverage.empty() && !label.texture ? nullptr : &label;
}

bool TextCache::rasterise(const Request& request, Label& label) {
  try {
    TTF_Font& font = fonts_.font(std::string(request.font), request.pixelSize);
    FontLibrary::prepareFor(font, request.text);
    // The alignment is state of the font, not an argument of the drawing call, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(&font, kWrappedAlign[request.column]);
    const std::string text(request.text);
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(&font, text.c_str(),
                                                      SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(request.wrapWidth)));
    if (!surface) throw FontError("cannot draw the text \"" + text + "\": " + TTF_GetError());
    // The shift that takes the alpha out below holds only for ARGB8888, where 0x80FFFFFF gives
    // 0x80.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
      surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface) throw FontError(std::string("cannot read a text picture: ") + SDL_GetError());
    label.width = surface->w;
    label.height = surface->h;
    label.coverage.resize(static_cast<size_t>(label.width) * label.height);
    for (int y = 0; y < label.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
      uint8_t* alpha = &label.coverage[static_cast<size_t>(y) * label.width];
      for (int x = 0; x < label.width; ++x) alpha[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    ++rasterisations_;
    return true;
  } catch (const FontError& e) {
    if (reported_.emplace(request.font).second) Log::error(e.what());
    label.coverage.clear();
    return false;
  }
}

SDL_Texture* TextCache::textureOf(SDL_Renderer& renderer, Label& label) {
  if (label.texture || label.coverage.empty()) return label.texture.get();
  const SurfacePtr pixels = whitePixels(label);
  if (pixels) label.texture.reset(SDL_CreateTextureFromSurface(&renderer, pixels.get()));
  if (!label.texture) {
    // The coverage stays after a failure, so the next call tries again; only the message is
    // limited to one per cache.
    if (!reportedTexture_) Log::error(std::string("Cannot make a text texture: ") + SDL_GetError());
    reportedTexture_ = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(label.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(label.texture.get(), SDL_ScaleModeLinear);
  return label.texture.get();
}

void TextCache::clearInto(std::vector<SdlTexturePtr>& into) {
  // The handles are moved out first, so clear() destroys labels that no longer own a texture.
  for (auto& [key, label] : labels_)
    if (label.texture) into.push_back(std::move(label.texture));
  clear();
}

void TextCache::endFrame() {
  // A label last used in frame 10 survives the end of frame 40 (the difference is 30) and goes at
  // the end of frame 41. The stamp is never ahead of frame_, so the unsigned difference cannot
  // wrap.
  std::erase_if(labels_,
                [&](const auto& item) { return frame_ - item.second.lastFrame > kKeepFrames; });
  ++frame_;
}

}  // namespace engine

namespace engine {

SurfacePtr TextCache::whitePixels(const Label& label) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, label.width, label.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  for (int y = 0; y < label.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<size_t>(y) * surface->pitch);
    const uint8_t* alpha = &label.coverage[static_cast<size_t>(y) * label.width];
    // Coverage 0x80 becomes 0x80FFFFFF. Clear pixels are white too, so linear scaling brings no
    // dark fringe to the edges.
    for (int x = 0; x < label.width; ++x)
      row[x] = static_cast<uint32_t>(alpha[x]) << 24 | 0x00FFFFFFu;
  }
  return surface;
}

}  // namespace engine
