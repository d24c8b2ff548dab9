/*
 * Pairs one SDL subsystem start with one quit, both using the same flags.
 */
#include "engine/render/SdlVideo.h"

#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

SdlVideo::SdlVideo() {
  // Throwing here skips the destructor, so a failed start gets no quit.
  if (SDL_InitSubSystem(kSubsystems) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(kSubsystems); }

}  // namespace engine
