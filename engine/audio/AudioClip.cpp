/*
 * Turns WAV bytes into one fixed sample format and measures how loud the result is. Loading reads
 * the asset, then hands its bytes to decoding, which checks size and chunk layout before SDL
 * parses them, converts the samples and copies them into a new clip. Failures along the way leave
 * as an AudioError naming the path.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL2/SDL.h>

namespace engine {

namespace {

// Frees SDL's sample memory on every way out of decode, including the throws from fail.
struct WavBuffer {
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  ~WavBuffer() { SDL_FreeWAV(bytes); }
};

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
  throw AudioError("the sound " + path + " cannot be played: " + reason);
}

// Each byte is widened before its shift, so a high fourth byte cannot overflow a signed int. Bytes
// 1, 2, 0, 0 give 513.
uint32_t littleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// SDL's WAV reader allocates what a chunk's header claims before it reads the
// chunk, so a file of a few dozen bytes could ask for gigabytes: every chunk
// must fit in what is left of the file. SDL reads a RIFF file, or its WAVE
// part alone.
bool chunksFit(const Assets::Bytes& file) {
  size_t first = 0;
  if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0) first = 12;
  else if (file.size() >= 4 && std::memcmp(file.data(), "WAVE", 4) == 0) first = 4;
  else return false;
  for (size_t at = first; file.size() - at >= 8;) {
    const uint64_t length = littleEndian32(file.data() + at + 4);
    if (length > file.size() - at - 8) return false;
    // Chunks are padded to an even size: a length of 5 takes 8 + 5 + 1 = 14 bytes.
    at += 8 + length + (length & 1);
    // A last chunk may lack its pad byte, which puts the position one past the end; the loop's
    // unsigned subtraction would then wrap.
    if (at > file.size()) break;
  }
  return true;
}

}  // namespace

double AudioClip::peak() const {
  int loudest = 0;
  for (int16_t sample : samples) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  // Dividing by 32768 makes the lowest sample, -32768, exactly 1.
  return loudest / 32768.0;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
  Assets::Bytes file;
  try {
    file = Assets::read(path, kMaxFileBytes);
  } catch (const AssetError& e) {
    const bool missing =
        e.reason() == AssetError::Reason::Missing || e.reason() == AssetError::Reason::Folder;
    fail(path, missing ? "there is no such file" : e.detail());
  }
  return decode(file, path);
}

std::shared_ptr<const AudioClip> AudioClip::decode(const Assets::Bytes& file,
                                                   const std::string& path) {
  if (file.size() > kMaxFileBytes)
    fail(path, "it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  if (!chunksFit(file)) fail(path, "it is not a WAV file (or a chunk of it runs past its end)");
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
  // SDL converts in place, so the buffer needs room for the samples at their largest.
  std::vector<Uint8> buffer(static_cast<size_t>(wav.length) * std::max(convert.len_mult, 1));
  std::memcpy(buffer.data(), wav.bytes, wav.length);
  convert.buf = buffer.data();
  convert.len = static_cast<int>(wav.length);
  if (convert.needed && SDL_ConvertAudio(&convert) < 0)
    fail(path, std::string("its samples cannot be converted (") + SDL_GetError() + ")");
  // SDL sets len_cvt when it converts; otherwise the copied length stands.
  const size_t bytes = convert.needed ? static_cast<size_t>(convert.len_cvt) : wav.length;

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::filesystem::path(path).stem().string();
  // Rounds down to whole samples: 5 bytes give 2, and a lone byte gives none.
  clip->samples.resize(bytes / sizeof(int16_t));
  if (clip->samples.empty()) fail(path, "it holds no sound");
  std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(int16_t));
  return clip;
}

}  // namespace engine
