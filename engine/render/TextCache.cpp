#include "engine/render/TextCache.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// About two seconds at 60 frames a second: a label that blinks keeps its texture.
constexpr uint64_t kKeepFrames = 120;
const int kWrappedAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                              TTF_WRAPPED_ALIGN_RIGHT};
}  // namespace

std::string TextCache::keyOf(const Request& request) {
  return request.font + '\x1f' + std::to_string(request.pixelSize) + '\x1f' +
         std::to_string(request.wrapWidth) + '\x1f' + std::to_string(request.column) + '\x1f' +
         request.text;
}

const TextCache::Label* TextCache::get(const Request& request) {
  const std::string key = keyOf(request);
  auto found = labels_.find(key);
  if (found == labels_.end()) {
    // A label that failed is kept too, empty, so it is not retried every frame.
    Label label;
    rasterise(request, label);
    found = labels_.emplace(key, std::move(label)).first;
  }
  found->second.lastFrame = frame_;
  return found->second.texture ? &found->second : nullptr;
}

bool TextCache::rasterise(const Request& request, Label& label) {
  try {
    TTF_Font& font = fonts_.font(request.font, request.pixelSize);
    FontLibrary::prepareFor(font, request.text);
    TTF_SetFontWrappedAlign(&font, kWrappedAlign[request.column]);
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(&font, request.text.c_str(),
                                                      SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(request.wrapWidth)));
    if (!surface) throw FontError("cannot draw the text \"" + request.text + "\": " + TTF_GetError());
    label.texture.reset(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
    if (!label.texture) throw FontError(std::string("cannot make a text texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(label.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(label.texture.get(), SDL_ScaleModeLinear);
    label.width = surface->w;
    label.height = surface->h;
    ++rasterisations_;
    return true;
  } catch (const FontError& e) {
    if (reported_.insert(request.font).second) Log::error(e.what());
    label.texture.reset();
    return false;
  }
}

void TextCache::endFrame() {
  std::erase_if(labels_, [&](const auto& item) { return frame_ - item.second.lastFrame > kKeepFrames; });
  ++frame_;
}

}  // namespace engine
