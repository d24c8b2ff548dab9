#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include <SDL2/SDL.h>

#include "engine/core/Assets.h"

namespace engine {

namespace {

struct WavBuffer {
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  ~WavBuffer() { SDL_FreeWAV(bytes); }
};

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
  throw AudioError("the sound " + path + " cannot be played: " + reason);
}

}  // namespace

double AudioClip::peak() const {
  int loudest = 0;
  for (int16_t sample : samples) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  return loudest / 32768.0;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
  Assets::Bytes file;
  try {
    file = Assets::read(path, std::numeric_limits<int>::max());
  } catch (const AssetError& e) {
    const bool missing =
        e.reason() == AssetError::Reason::Missing || e.reason() == AssetError::Reason::Folder;
    fail(path, missing ? "there is no such file" : e.detail());
  }

  SDL_AudioSpec spec{};
  WavBuffer wav;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &spec,
                      &wav.bytes, &wav.length))
    fail(path, std::string("it is not a WAV file SDL can read (") + SDL_GetError() + ")");
  if (wav.length == 0) fail(path, "it holds no sound");

  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1,
                        kSampleRate) < 0)
    fail(path, std::string("its sample format cannot be converted (") + SDL_GetError() + ")");
  std::vector<Uint8> buffer(static_cast<size_t>(wav.length) * std::max(convert.len_mult, 1));
  std::memcpy(buffer.data(), wav.bytes, wav.length);
  convert.buf = buffer.data();
  convert.len = static_cast<int>(wav.length);
  if (convert.needed && SDL_ConvertAudio(&convert) < 0)
    fail(path, std::string("its samples cannot be converted (") + SDL_GetError() + ")");
  const size_t bytes = convert.needed ? static_cast<size_t>(convert.len_cvt) : wav.length;

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::filesystem::path(path).stem().string();
  clip->samples.resize(bytes / sizeof(int16_t));
  std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(int16_t));
  if (clip->samples.empty()) fail(path, "it holds no sound");
  return clip;
}

}  // namespace engine
