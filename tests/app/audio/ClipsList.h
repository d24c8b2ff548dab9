#pragma once

#include <fstream>
#include <set>
#include <string>

#include "app/audio/PhonemeTable.h"

namespace audio_test {

inline constexpr const char* kNoClips =
    "this build makes no clips: espeak-ng or sox was missing when it was configured "
    "(scripts/ensure-deps.sh installs both; then configure again)";

// The clips the build makes, as it lists them where it found espeak-ng and sox to make them.
inline std::set<std::string> listedClips() {
  std::ifstream in(PhonemeTable::clipDirectory() + "/clips.txt");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

}  // namespace audio_test
