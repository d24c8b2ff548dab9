#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ClipsList.h"
#include "app/audio/FeedbackSpeaker.h"
#include "app/audio/PhonemeTable.h"
#include "app/audio/PraiseWords.h"
#include "engine/audio/AudioClip.h"

namespace {

TEST(ClipsTest, EveryEntryAndWordOfPraiseHasAClipThatSaysSomethingShort) {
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
  // Besides the syllables, the words of praise and the soft sound of a miss.
  const PraiseWords praise = PraiseWords::load(PraiseWords::defaultPath());
  for (const PraiseWords::Word& word : praise.words) {
    SCOPED_TRACE(word.say);
    entries.insert("praise-" + word.clip);
    const auto clip = engine::AudioClip::load(PraiseWords::clipPath(word));
    EXPECT_GT(clip->seconds(), 0.2);
    EXPECT_LT(clip->seconds(), 2.0);
    EXPECT_GT(clip->peak(), 0.5);
  }
  entries.insert("miss");
  const auto miss = engine::AudioClip::load(FeedbackSpeaker::missClipPath());
  EXPECT_LT(miss->seconds(), 0.5);
  EXPECT_GT(miss->peak(), 0.1);
  EXPECT_LT(miss->peak(), 0.5);  // soft
  EXPECT_EQ(listed, entries);
}

}  // namespace
