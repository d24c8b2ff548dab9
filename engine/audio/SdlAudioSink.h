#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"

namespace engine {

// The audio device, through SDL's queue: a clip is handed over whole and SDL's
// own thread feeds it to the device, so playing never blocks a frame. Holds
// SDL's audio driver up while it lives. It may be opened on any thread (see
// AudioOutput::openInBackground) and is then used on the main thread.
class SdlAudioSink : public AudioSink {
 public:
  // The default device of SDL's audio driver (SDL_AUDIODRIVER picks another),
  // or nullptr with SDL's reason in REASON where there is none.
  static std::unique_ptr<SdlAudioSink> open(std::string* reason = nullptr);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  void play(std::shared_ptr<const AudioClip> clip) override;
  void stop() override;

  // Bytes handed over that the device has not taken yet.
  size_t queuedBytes() const;
  std::string driver() const;

 private:
  explicit SdlAudioSink(uint32_t device) : device_(device) {}

  uint32_t device_;
};

}  // namespace engine
