#include "engine/audio/SdlAudioSink.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace engine {

namespace {
// About 46 ms: how far a new clip can lag behind the one it cuts short.
constexpr Uint16 kDeviceSamples = 1024;

// SDL's audio driver, started by the first holder and stopped by the last.
// It is started straight (SDL_AudioInit) rather than as a subsystem, whose
// count SDL keeps unguarded and shares with the events the window's thread
// starts: so a sink may be opened on a thread of its own.
std::mutex g_driverLock;
int g_driverHolders = 0;

bool holdDriver(std::string* reason) {
  const std::lock_guard lock(g_driverLock);
  if (g_driverHolders == 0 && SDL_AudioInit(nullptr) != 0) {
    if (reason) *reason = SDL_GetError();
    return false;
  }
  ++g_driverHolders;
  return true;
}

void releaseDriver() {
  const std::lock_guard lock(g_driverLock);
  if (--g_driverHolders == 0) SDL_AudioQuit();
}
}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(std::string* reason) {
  if (!holdDriver(reason)) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceSamples;
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    if (reason) *reason = SDL_GetError();
    releaseDriver();
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioSink>(new SdlAudioSink(device));
}

SdlAudioSink::~SdlAudioSink() {
  SDL_CloseAudioDevice(device_);
  releaseDriver();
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
