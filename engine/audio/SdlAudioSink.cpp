#include "engine/audio/SdlAudioSink.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
// About 46 ms: how far a new clip can lag behind the one it cuts short.
constexpr Uint16 kDeviceSamples = 1024;
}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(std::string* reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (reason) *reason = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceSamples;
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    if (reason) *reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioSink>(new SdlAudioSink(device));
}

SdlAudioSink::~SdlAudioSink() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::play(std::shared_ptr<const AudioClip> clip) {
  SDL_ClearQueuedAudio(device_);
  if (clip && !clip->samples.empty())
    SDL_QueueAudio(device_, clip->samples.data(),
                   static_cast<Uint32>(clip->samples.size() * sizeof(int16_t)));
}

void SdlAudioSink::stop() { SDL_ClearQueuedAudio(device_); }

size_t SdlAudioSink::queuedBytes() const { return SDL_GetQueuedAudioSize(device_); }

std::string SdlAudioSink::driver() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

}  // namespace engine
