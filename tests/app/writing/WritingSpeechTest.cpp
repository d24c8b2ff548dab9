// The writing screens say the syllable of what they show: the tracing practice
// when a form's exercise appears and again when its stars pop, the copy
// practice at each step.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../audio/FakeClips.h"
#include "PracticeScene.h"
#include "app/audio/PraiseWords.h"
#include "app/scenes/AppScenes.h"
#include "app/writing/GuidanceLine.h"
#include "app/writing/LatihanMenulis.h"
#include "app/writing/LatihanMenulis2.h"
#include "engine/host/Player.h"
#include "support/audio/AudioFixtures.h"

namespace {

using engine::Text;
using tracing_test::PracticeScene;

// The scene is built first, from the shipped content; the clips the speaker
// then reads are the test's own.
class WritingSpeechTest : public ::testing::Test {
 protected:
  void useFakeClips() { clips.emplace(); }
  // The clip of letter LETTER with MARK, as the build names its files.
  std::string clip(int letter, const char* mark) const {
    return clips->table.letters.at(letter).clip + "-" + mark;
  }

  testing_support::ScopedRecordingSink sink;
  std::optional<audio_test::FakeClips> clips;
};

// The clip of each word of praise, and the word shown with it.
std::map<std::string, std::string> praiseClips(const audio_test::FakeClips& clips) {
  std::map<std::string, std::string> words;
  for (const PraiseWords::Word& word : clips.praise.words) words["praise-" + word.clip] = word.say;
  return words;
}

// The syllable when the form appears and when its stars pop, and after it a
// word of praise, said and shown; never the same word twice in a row.
TEST_F(WritingSpeechTest, TracingSaysTheFormWhenItAppearsAndPraisesItWhenItsDone) {
  PracticeScene scene;
  const int ba = PracticeScene::indexOf(U'ب');
  useFakeClips();
  const auto praise = praiseClips(*clips);
  const Text& shown = *scene.find("paintingCanvas/praiseText")->getComponent<Text>();
  scene.tap("huruf" + std::to_string(ba));
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{clip(ba, "fatah")}));
  EXPECT_FALSE(shown.node().activeSelf());
  std::string lastWord;
  for (const char* next : {"kasrah", "dommah"}) {
    sink->played.clear();
    ASSERT_TRUE(scene.traceForm());
    ASSERT_EQ(sink->played.size(), 3u);
    EXPECT_EQ(sink->played[1].clip.rfind("praise-", 0), 0u) << sink->played[1].clip;
    EXPECT_NEAR(sink->played[1].time - sink->played[0].time, LatihanMenulis2::kPraiseDelay, 0.05);
    EXPECT_EQ(sink->played[2].clip, clip(ba, next));
    const std::string word = praise.at(sink->played[1].clip);
    EXPECT_NE(word, lastWord);
    lastWord = word;
    // Shown until the next form comes.
    EXPECT_FALSE(shown.node().activeSelf());
  }
}

TEST_F(WritingSpeechTest, APraiseIsShownWithItsWord) {
  PracticeScene scene;
  useFakeClips();
  scene.tap("huruf0");  // alif
  scene.player->stepSeconds(0.6);
  tracing_test::traceAll(*scene.player, *scene.live());
  scene.player->stepSeconds(LatihanMenulis2::kPraiseDelay + 0.5);
  const Text& shown = *scene.find("paintingCanvas/praiseText")->getComponent<Text>();
  ASSERT_TRUE(shown.node().activeInHierarchy());
  ASSERT_FALSE(sink->played.empty());
  EXPECT_EQ(shown.text, praiseClips(*clips).at(sink->played.back().clip));
}

// A miss on the letter is a soft sound; a tap on a button beside it is none.
TEST_F(WritingSpeechTest, AMissOnTheLetterSoundsSoftly) {
  PracticeScene scene;
  useFakeClips();
  scene.tap("huruf1");  // ba
  scene.player->stepSeconds(0.6);
  const GuidanceLine& body = *scene.live()->guidanceLines[0];
  sink->played.clear();
  tracing_test::traceStroke(*scene.player, body, true, 3);
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{"miss"}));
  scene.tap("ulangiBtn");
  scene.tap("kembaliBtn");
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{"miss"}));
}

TEST_F(WritingSpeechTest, CopyPracticeSaysEachStep) {
  registerAppScenes();
  engine::Player player;
  ASSERT_TRUE(player.loadScene("CopyPractice"));
  player.step();
  useFakeClips();
  ASSERT_TRUE(player.tap("Canvas/pilihanHurufCanvas/hurufContainer/huruf2"));
  player.stepSeconds(0.6);
  ASSERT_TRUE(player.tap("nextBtn"));
  player.stepSeconds(0.6);
  ASSERT_TRUE(player.tap("prevBtn"));
  EXPECT_EQ(sink->clips(),
            (std::vector<std::string>{clip(2, "fatah"), clip(2, "kasrah"), clip(2, "fatah")}));
}

}  // namespace
