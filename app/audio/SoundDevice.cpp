#include "app/audio/SoundDevice.h"

#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>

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

SoundDevice::SoundDevice(bool headless) : headless_(headless) {}

void SoundDevice::open() {
  if (opened_ || !wanted(headless_)) return;
  opened_ = true;
  engine::AudioOutput::global().openInBackground(
      [] {
        engine::AudioOutput::Opened opened;
        opened.sink = engine::SdlAudioSink::open(&opened.reason);
        // What SDL kept for this thread (its error text) goes with the thread.
        SDL_TLSCleanup();
        return opened;
      },
      [](const std::string& reason) {
        engine::Log::info("No audio device, so the letters are not read aloud: " + reason);
      });
}

SoundDevice::~SoundDevice() { engine::AudioOutput::global().setSink(nullptr); }
