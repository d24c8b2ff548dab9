#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSink.h"
#include "engine/core/Runtime.h"

namespace testing_support {

// Stands in for the audio device: remembers what it was asked to play, and when.
class RecordingSink : public engine::AudioSink {
 public:
  struct Played {
    std::string clip;
    double time;  // the running player's clock, or -1 outside a frame loop
  };

  void play(std::shared_ptr<const engine::AudioClip> clip) override {
    const engine::Runtime* runtime = engine::Runtime::current();
    played.push_back({clip->name, runtime ? runtime->time() : -1});
  }
  void stop() override { ++stops; }

  std::vector<std::string> clips() const {
    std::vector<std::string> names;
    for (const Played& p : played) names.push_back(p.clip);
    return names;
  }

  std::vector<Played> played;
  int stops = 0;
};

// Puts a recording sink in place of the program's audio output while it lives,
// with no clip read yet; the output goes back to how it was afterwards.
class ScopedRecordingSink {
 public:
  ScopedRecordingSink() {
    auto sink = std::make_unique<RecordingSink>();
    sink_ = sink.get();
    engine::AudioOutput::global().forgetClips();
    previous_ = engine::AudioOutput::global().setSink(std::move(sink));
  }
  ~ScopedRecordingSink() {
    engine::AudioOutput::global().setSink(std::move(previous_));
    engine::AudioOutput::global().forgetClips();
  }
  ScopedRecordingSink(const ScopedRecordingSink&) = delete;
  ScopedRecordingSink& operator=(const ScopedRecordingSink&) = delete;

  RecordingSink& operator*() const { return *sink_; }
  RecordingSink* operator->() const { return sink_; }

 private:
  RecordingSink* sink_;
  std::unique_ptr<engine::AudioSink> previous_;
};

// A PCM WAV file of 16-bit SAMPLES (interleaved when CHANNELS > 1).
inline void writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                     uint32_t rate = 22050, uint16_t channels = 1) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
  std::fputs("RIFF", file);
  u32(36 + dataBytes);
  std::fputs("WAVEfmt ", file);
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  std::fputs("data", file);
  u32(dataBytes);
  if (dataBytes > 0) std::fwrite(samples.data(), 1, dataBytes, file);
  std::fclose(file);
}

// COUNT samples of one value: a clip that is easy to find again in a recording.
inline std::vector<int16_t> steady(int16_t value, size_t count) {
  return std::vector<int16_t>(count, value);
}

}  // namespace testing_support
