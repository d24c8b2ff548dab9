/*
 * Plays clips by path through the process-wide AudioOutput and checks what reaches a recording
 * sink, how often files are read and what is logged. Two short clips are written for each test,
 * and a scoped sink takes the place of a device where one is wanted. Because the output is shared
 * by all the tests, whatever a test installs in it has to be taken out again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
  // The next checks mean something only while no sink is installed: then even the missing file
  // goes unread and unreported.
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
  // One stop for each failed play, the repeated one included, while the error is logged only the
  // first time. Starting ba adds no stop.
  EXPECT_EQ(sink->stops, 2);
  ASSERT_EQ(log.count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.contains("missing.wav cannot be played: there is no such file"));
}

// A page fetches its clips when first wanted: one still on its way sounds when
// it arrives, only if nothing was played or stopped since it was asked for.
TEST_F(AudioOutputTest, AClipOnItsWaySoundsWhenItArrivesIfStillWanted) {
  // Each case asks for the late clip, runs its step, then lets the clip arrive. Playing ba or
  // stopping withdraws the request; the arrival of ta, which nobody asked for, neither sounds nor
  // withdraws it.
  struct Case {
    const char* name;
    std::function<void()> between;  // what happens before the clip arrives
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"nothing", [] {}, {"late"}},
      {"another clip", [&] { AudioOutput::global().play(clip("ba.wav")); }, {"ba"}},
      {"a stop", [] { AudioOutput::global().stop(); }, {}},
      {"another arrival", [&] { AudioOutput::global().arrived(clip("ta.wav")); }, {"late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedRecordingSink sink;
    const std::string late = clip("late.wav");
    // The case before wrote this file, and the folder lasts for the whole test, so without the
    // removal the clip would not be pending.
    std::filesystem::remove(late);
    AudioOutput::global().setPendingCheck(
        [](const std::string& path) { return !std::filesystem::exists(path); });
    AudioOutput::global().play(late);
    // The sink is new in each case, so this one stop comes from asking for the pending clip: the
    // old sound ends at once, not when the new one arrives.
    EXPECT_EQ(sink->stops, 1) << "what sounded before belonged to something else";
    c.between();
    // The file must exist before the arrival is told, as the pending check goes by its existence.
    writeWav(late, testing_support::steady(300, 50));
    AudioOutput::global().arrived(late);
    AudioOutput::global().arrived(late);  // told twice, heard once
    EXPECT_EQ(sink->clips(), c.heard);
    // The check would otherwise stay in the shared output after this test.
    AudioOutput::global().setPendingCheck(nullptr);
  }
  EXPECT_TRUE(log.lines.empty()) << "a clip on its way is no error";
}

}  // namespace
