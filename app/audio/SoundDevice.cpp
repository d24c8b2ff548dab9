#include "app/audio/SoundDevice.h"

#include <cstdlib>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SdlAudioSink.h"
#include "engine/core/Log.h"

namespace {
// Opened even while app.sound is off: a parent may turn the sound on during
// the run, and the speaker checks the setting before each syllable.
bool wanted(bool headless) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return !headless || (driver && *driver);
}
}  // namespace

SoundDevice::SoundDevice(bool headless) {
  if (!wanted(headless)) return;
  std::string reason;
  if (auto sink = engine::SdlAudioSink::open(&reason))
    engine::AudioOutput::global().setSink(std::move(sink));
  else engine::Log::info("No audio device, so the letters are not read aloud: " + reason);
}

SoundDevice::~SoundDevice() { engine::AudioOutput::global().setSink(nullptr); }
