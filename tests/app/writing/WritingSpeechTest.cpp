// The writing screens say the syllable of what they show: the tracing practice
// when a form's exercise appears and again when its stars pop, the copy
// practice at each step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../audio/FakeClips.h"
#include "PracticeScene.h"
#include "app/scenes/AppScenes.h"
#include "app/writing/LatihanMenulis.h"
#include "engine/host/Player.h"
#include "support/audio/AudioFixtures.h"

namespace {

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

TEST_F(WritingSpeechTest, TracingSaysTheFormWhenItAppearsAndWhenItsStarsPop) {
  PracticeScene scene;
  const int ba = PracticeScene::indexOf(U'ب');
  useFakeClips();
  scene.tap("huruf" + std::to_string(ba));
  EXPECT_EQ(sink->clips(), (std::vector<std::string>{clip(ba, "fatah")}));
  ASSERT_TRUE(scene.traceForm());
  EXPECT_EQ(sink->clips(),
            (std::vector<std::string>{clip(ba, "fatah"), clip(ba, "fatah"), clip(ba, "kasrah")}));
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
