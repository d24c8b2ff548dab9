#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ClipsList.h"
#include "app/audio/PhonemeTable.h"
#include "engine/audio/AudioClip.h"

namespace {

TEST(ClipsTest, EveryEntryHasAClipThatSaysSomethingShort) {
  const std::set<std::string> listed = audio_test::listedClips();
  if (listed.empty()) GTEST_SKIP() << audio_test::kNoClips;

  const PhonemeTable table = PhonemeTable::load(PhonemeTable::defaultPath());
  std::set<std::string> entries;
  for (const PhonemeTable::Entry& entry : table.entries()) {
    SCOPED_TRACE(entry.clipName + " " + entry.phonemes);
    entries.insert(entry.clipName);
    const auto clip = engine::AudioClip::load(*table.clipPath(entry.syllable));
    // A syllable, not a click and not a sentence; loud, since the build brings its peak to -3 dB.
    EXPECT_GT(clip->seconds(), 0.1);
    EXPECT_LT(clip->seconds(), 2.0);
    EXPECT_GT(clip->peak(), 0.5);
  }
  EXPECT_EQ(listed, entries);
}

}  // namespace
