// libFuzzer target for the sound clip reader (build/assets/audio/*.wav, read by
// SDL's WAV loader and converted): any bytes give a clip with sound in it or
// fail with an AudioError.
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto clip =
        engine::AudioClip::decode(engine::Assets::Bytes(data, data + size), "fuzz.wav");
    if (!clip || clip->samples.empty()) __builtin_trap();
  } catch (const engine::AudioError&) {
  }
  return 0;
}
