#pragma once

#include <filesystem>
#include <string>

#include "app/audio/FeedbackSpeaker.h"
#include "app/audio/PhonemeTable.h"
#include "app/audio/PraiseWords.h"
#include "app/reading/LetterTable.h"
#include "engine/core/Assets.h"
#include "support/audio/AudioFixtures.h"
#include "support/core/Program.h"

namespace audio_test {

// An asset folder of the test's own while it lives: the shipped letter,
// phoneme and praise tables and a short clip for each of their entries and for
// a miss, so that every sound can be played into a test sink whether or not the build
// could make real clips.
class FakeClips {
 public:
  FakeClips() : shipped_(engine::Assets::directory()) {
    const auto content = folder.path() / "content" / "audio";
    std::filesystem::create_directories(content);
    std::filesystem::copy_file(PhonemeTable::defaultPath(), content / "phonemes.json");
    std::filesystem::copy_file(LetterTable::defaultPath(),
                               folder.path() / "content" / "letters.json");
    std::filesystem::copy_file(PraiseWords::defaultPath(), content / "praise.json");
    engine::Assets::setDirectory(folder.path().string());
    table = PhonemeTable::load(PhonemeTable::defaultPath());
    std::filesystem::create_directories(PhonemeTable::clipDirectory());
    for (const PhonemeTable::Entry& entry : table.entries())
      testing_support::writeWav(*table.clipPath(entry.syllable),
                                testing_support::steady(1000, 100));
    praise = PraiseWords::load(PraiseWords::defaultPath());
    for (const PraiseWords::Word& word : praise.words)
      testing_support::writeWav(PraiseWords::clipPath(word), testing_support::steady(1000, 100));
    testing_support::writeWav(FeedbackSpeaker::missClipPath(), testing_support::steady(1000, 100));
  }
  ~FakeClips() { engine::Assets::setDirectory(shipped_); }
  FakeClips(const FakeClips&) = delete;
  FakeClips& operator=(const FakeClips&) = delete;

  testing_support::TempDir folder;
  PhonemeTable table;
  PraiseWords praise;

 private:
  std::string shipped_;
};

}  // namespace audio_test
