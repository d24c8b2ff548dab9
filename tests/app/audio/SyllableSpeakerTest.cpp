/*
 * Drives a SyllableSpeaker and its button in a small scene and watches what reaches a recording
 * sink and the log. A test sets up its clip folder, sink and log first and calls load() after
 * that, because the speaker starts in the first frame and has to find them in place. From there
 * speak() and taps on the button are the input, and the played clip names, the log lines and the
 * button's state are the result. The fixture resets the global settings afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "FakeClips.h"
#include "app/audio/SpeakerButton.h"
#include "app/audio/SyllableSpeaker.h"
#include "app/scenes/SceneWidgets.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "support/audio/AudioFixtures.h"
#include "support/core/LogCapture.h"
#include "support/host/SceneFixture.h"

namespace {

using T = Huruf::TandaBaca;
using testing_support::LogCapture;
using testing_support::ScopedRecordingSink;

// The numbers are places in the shipped letter table, counted from 0: alif is 0, ba is 1 and ta is
// 2.
constexpr Syllable kBaFatah{1, T::FATAH, false};
constexpr Syllable kTaKasrahTasydid{2, T::KASRAH, true};

class SyllableSpeakerTest : public ::testing::Test {
 protected:
  // app.sound is a global setting, and one of the tests turns it off. Without the reset the tests
  // after it would run in silence.
  void TearDown() override { engine::Settings::global().reset(); }

  // A scene of a speaker and its button; the first frame starts them.
  void load() {
    // The button is wired by hand through speakerBtn, before the first step, so that it is already
    // there when the speaker starts.
    player = testing_support::playScene([](engine::Scene& scene) {
      engine::Node& root = SceneWidgets::screenRoot(scene, engine::Color::white());
      auto& speaker = root.addChild("Speaker").addComponent<SyllableSpeaker>();
      engine::Button& button =
          SpeakerButton::build(root, "speakerBtn", engine::Color::black(), engine::Color::white());
      button.rect().place({0.5f, 0.5f}, {0, 0}, {200, 200});
      speaker.speakerBtn = &button;
    });
    player->step();
  }
  SyllableSpeaker& speaker() const { return *engine::findObjectOfType<SyllableSpeaker>(); }
  engine::Button& button() const {
    return *player->find("speakerBtn")->getComponent<engine::Button>();
  }
  // The assertion only leaves this helper, not the test that called it. A tap on a disabled button
  // still counts as delivered, since the tests tap it in that state.
  void tapButton() { ASSERT_TRUE(player->tap("speakerBtn")); }

  // Replaced by each load(), so a test that loops over cases gets a new scene and a new speaker
  // every time.
  std::unique_ptr<engine::Player> player;
};

TEST_F(SyllableSpeakerTest, ButtonSaysTheLastSyllableAgainWhileThereIsOne) {
  audio_test::FakeClips clips;
  ScopedRecordingSink sink;
  load();
  // Nothing has been said yet, so there is nothing to repeat: the tap is delivered but plays no
  // clip.
  EXPECT_FALSE(button().interactable);
  tapButton();
  EXPECT_TRUE(sink->played.empty());

  speaker().speak(kBaFatah);
  EXPECT_TRUE(button().interactable);
  tapButton();
  speaker().speak(kTaKasrahTasydid);
  tapButton();
  tapButton();
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{"ba-fatah", "ba-fatah", "ta-kasrah-tasydid",
                                                     "ta-kasrah-tasydid", "ta-kasrah-tasydid"}));
  // Five clips were played from two files, so a repeated syllable comes from memory and is not
  // read from disk again.
  EXPECT_EQ(engine::AudioOutput::global().clipsRead(), 2u);

  // Takes the speaker back to its state before the first syllable: the button is disabled again
  // and the count stays at five.
  speaker().forget();
  EXPECT_FALSE(speaker().lastSyllable());
  EXPECT_FALSE(button().interactable);
  tapButton();
  EXPECT_EQ(sink->played.size(), 5u);
}

TEST_F(SyllableSpeakerTest, SilentAndQuietWithSoundOffOrWithoutADevice) {
  audio_test::FakeClips clips;
  // Each round takes away one thing only. With the sound off there is a sink that must stay empty;
  // with the sound on there is no sink at all.
  for (const bool soundOff : {true, false}) {
    SCOPED_TRACE(soundOff ? "app.sound off" : "no device");
    engine::Settings::global().set("app.sound", !soundOff);
    // Held in an optional so that the sink can be left out in one round and still last to the end
    // of the other.
    std::optional<ScopedRecordingSink> sink;
    if (soundOff) sink.emplace();
    LogCapture log;
    load();
    speaker().speak(kBaFatah);
    tapButton();
    speaker().speak({0, T::SUKUN, false});  // not even a missing entry is reported
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(engine::AudioOutput::global().clipsRead(), 0u);
    if (sink) {
      EXPECT_TRUE((*sink)->played.empty());
    }
    // The button still works, for when the sound comes back.
    EXPECT_TRUE(button().interactable);
  }
}

TEST_F(SyllableSpeakerTest, ABuildWithoutClipsSaysSoOnceAsInformation) {
  audio_test::FakeClips clips;
  // Only the clips go, the phoneme table stays. The whole folder being absent is taken as a build
  // without clips and logged once as Info, while a single missing file is an error in the test
  // below.
  std::filesystem::remove_all(PhonemeTable::clipDirectory());
  ScopedRecordingSink sink;
  LogCapture log;
  load();
  speaker().speak(kBaFatah);
  speaker().speak(kTaKasrahTasydid);
  EXPECT_TRUE(sink->played.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].type, engine::LogType::Info);
  EXPECT_TRUE(log.contains("This build has no spoken syllables"));
}

TEST_F(SyllableSpeakerTest, FaultsAreOneErrorLineEachAndSilence) {
  struct Case {
    const char* what;
    // Runs on the finished clip folder and before load(), so the speaker meets the damage when it
    // starts or when it first needs the file.
    std::function<void(const audio_test::FakeClips&)> spoil;
    Syllable said;
    std::string message;
  };
  const Case cases[] = {
      {"malformed phoneme table",
       [](const audio_test::FakeClips& clips) {
         clips.folder.file("content/audio/phonemes.json", "{oops");
       },
       kBaFatah, "The letters are not read aloud: the phoneme table"},
      {"a syllable the table does not have",
       [](const audio_test::FakeClips&) {},
       {0, T::SUKUN, false},
       "The phoneme table has no syllable for letter 0 with sukun"},
      {"a letter the table does not have",
       [](const audio_test::FakeClips&) {},
       {40, T::FATAH, true},
       "The phoneme table has no syllable for letter 40 with fatah and tasydid"},
      {"a missing clip",
       [](const audio_test::FakeClips&) {
         std::filesystem::remove(PhonemeTable::clipDirectory() + "/ba-fatah.wav");
       },
       kBaFatah, "ba-fatah.wav cannot be played: there is no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    audio_test::FakeClips clips;
    c.spoil(clips);
    ScopedRecordingSink sink;
    LogCapture log;
    load();
    speaker().speak(c.said);
    tapButton();
    speaker().speak(c.said);
    EXPECT_TRUE(sink->played.empty());
    // Each case asks for the syllable up to three times, twice by speak() and once by the button,
    // and the fault may still be reported only once.
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.contains(c.message)) << (log.lines.empty() ? "" : log.lines[0].message);
    EXPECT_EQ(log.count(engine::LogType::Exception), 0);
  }
}

// A phoneme table with a letter left out: the letters after it still say their
// own syllables, and the one missing is named once.
TEST_F(SyllableSpeakerTest, ALetterMissingFromThePhonemeTableMovesNoOtherLetter) {
  audio_test::FakeClips clips;
  const std::string path = PhonemeTable::defaultPath();
  nlohmann::json table = nlohmann::json::parse(std::ifstream(path));
  // Erasing place 1 moves ta from place 2 to place 1 in the file. Looked up by place, index 2
  // would now give the letter after ta, so the clip names below show that the lookup goes by
  // letter.
  table["letters"].erase(1);  // ba
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before load() reads it.
  std::ofstream(path) << table.dump();
  ScopedRecordingSink sink;
  LogCapture log;
  load();
  speaker().speak(kTaKasrahTasydid);
  speaker().speak(kBaFatah);
  speaker().speak(kTaKasrahTasydid);
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{"ta-kasrah-tasydid", "ta-kasrah-tasydid"}));
  // One error names the letter missing from the table, the other the syllable that was asked for.
  // The ta clips on either side of it play as usual.
  EXPECT_EQ(log.count(engine::LogType::Error), 2);
  EXPECT_TRUE(
      log.contains("The phoneme table has no entry for ba, so these letters are not read aloud"));
  EXPECT_TRUE(log.contains("The phoneme table has no syllable for letter 1 with fatah"));
}

TEST_F(SyllableSpeakerTest, ADestroyedButtonLeavesTheSpeakerWorking) {
  audio_test::FakeClips clips;
  ScopedRecordingSink sink;
  load();
  engine::destroy(*player->find("speakerBtn"));
  // A frame passes after destroy(), so the node is gone before the speaker is used again. Both
  // speak() and forget() change the button's state in the other tests, and here they have to
  // manage without it.
  player->step();
  speaker().speak(kBaFatah);
  speaker().forget();
  speaker().speak(kTaKasrahTasydid);
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{"ba-fatah", "ta-kasrah-tasydid"}));
}

}  // namespace
