#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "support/audio/AudioFixtures.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"

namespace {

using engine::AudioOutput;
using testing_support::LogCapture;
using testing_support::ScopedRecordingSink;
using testing_support::TempDir;
using testing_support::writeWav;

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeWav(dir.path() / "ba.wav", testing_support::steady(100, 50));
    writeWav(dir.path() / "ta.wav", testing_support::steady(200, 50));
  }
  std::string clip(const char* name) const { return (dir.path() / name).string(); }

  TempDir dir;
  LogCapture log;
};

TEST_F(AudioOutputTest, WithoutASinkNothingIsReadOrSaid) {
  ASSERT_EQ(AudioOutput::global().sink(), nullptr);
  AudioOutput::global().play(clip("ba.wav"));
  AudioOutput::global().play(clip("missing.wav"));
  AudioOutput::global().stop();
  EXPECT_EQ(AudioOutput::global().clipsRead(), 0u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioOutputTest, EachFileIsReadOnceAndEveryPlayReachesTheSinkInOrder) {
  ScopedRecordingSink sink;
  for (const char* name : {"ba.wav", "ta.wav", "ba.wav", "ba.wav"})
    AudioOutput::global().play(clip(name));
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{"ba", "ta", "ba", "ba"}));
  EXPECT_EQ(AudioOutput::global().clipsRead(), 2u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioOutputTest, AnUnusableClipIsReportedOnceAndSilencesTheOneBefore) {
  ScopedRecordingSink sink;
  AudioOutput::global().play(clip("ba.wav"));
  AudioOutput::global().play(clip("missing.wav"));
  AudioOutput::global().play(clip("missing.wav"));
  EXPECT_EQ(sink->clips(), std::vector<std::string>{"ba"});
  EXPECT_EQ(sink->stops, 2);
  ASSERT_EQ(log.count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.contains("missing.wav cannot be played: there is no such file"));
}

}  // namespace
