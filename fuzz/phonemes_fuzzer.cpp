// libFuzzer target for the phoneme table reader (content/audio/phonemes.json):
// any text reads or fails with a PhonemeTableError, and what reads names a
// clip for every entry it has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/audio/PhonemeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const PhonemeTable table =
        PhonemeTable::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (const PhonemeTable::Entry& entry : table.entries())
      if (entry.clipName.empty() || !table.clipPath(entry.syllable)) __builtin_trap();
  } catch (const PhonemeTableError&) {
  }
  return 0;
}
