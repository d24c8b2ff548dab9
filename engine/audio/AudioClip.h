#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

// A sound file that cannot be used; the message names the file and the reason.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A short sound held in memory in the engine's one playing format: signed
// 16-bit mono samples at kSampleRate, whatever format its file had.
struct AudioClip {
  static constexpr int kSampleRate = 22050;
  // A sound file holds at most this much (a spoken syllable takes some 40 kB;
  // this is most of a minute), so that its samples converted stay small.
  static constexpr size_t kMaxFileBytes = 2 << 20;

  std::string name;
  std::vector<int16_t> samples;

  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
  // The loudest sample, 0 to 1 of full scale.
  double peak() const;

  // Reads a WAV asset (engine::Assets::read: relative to the asset folder, or
  // absolute) and converts it. Throws AudioError for a file that is missing,
  // larger than kMaxFileBytes, not a WAV file, or holds no sound.
  static std::shared_ptr<const AudioClip> load(const std::string& path);
  // The same for a file already read; PATH names it.
  static std::shared_ptr<const AudioClip> decode(const Assets::Bytes& file,
                                                 const std::string& path);
};

}  // namespace engine
