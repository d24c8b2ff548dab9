#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// Where clips are heard: the audio device, or a test's recorder in its place.
// One clip sounds at a time.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Starts CLIP at once, cutting short whatever was sounding. Never blocks.
  virtual void play(std::shared_ptr<const AudioClip> clip) = 0;
  // Silence, at once.
  virtual void stop() = 0;
};

}  // namespace engine
