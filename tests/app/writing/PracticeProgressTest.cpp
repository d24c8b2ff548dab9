// What the writing screens save as the child practises, and what the tracing
// picker shows of it.
#include <gtest/gtest.h>

#include <string>

#include "PracticeScene.h"
#include "app/progress/FormStars.h"
#include "app/progress/ProgressStore.h"
#include "app/scenes/AppScenes.h"
#include "app/shell/Icon.h"
#include "app/writing/LatihanMenulis.h"
#include "engine/ui/Image.h"
#include "support/core/FreshDataFolder.h"

using namespace engine;
using namespace tracing_test;

namespace {

FormStars& starsOf(PracticeScene& scene, int letter) {
  return *scene.picker->cells()[static_cast<size_t>(letter)]->getComponent<FormStars>();
}

TEST(PracticeProgressTest, TracedFormsAreSavedAndTheirStarsShowInThePicker) {
  testing_support::FreshDataFolder data;
  {
    PracticeScene scene;
    // Alif all the way, ba two forms and back to the grid.
    scene.tap("huruf0");
    for (int form = 0; form < 6; ++form) ASSERT_TRUE(scene.traceForm()) << form;
    ASSERT_TRUE(scene.pickerShown());
    scene.tap("huruf1");
    for (int form = 0; form < 2; ++form) ASSERT_TRUE(scene.traceForm()) << form;
    scene.tap("kembaliBtn");
    ASSERT_TRUE(scene.pickerShown());
    EXPECT_EQ(starsOf(scene, 0).starsShown(), 6);
    EXPECT_TRUE(starsOf(scene, 0).badge->activeSelf());
    EXPECT_EQ(starsOf(scene, 1).starsShown(), 2);
    EXPECT_FALSE(starsOf(scene, 1).badge->activeSelf());
    EXPECT_EQ(starsOf(scene, 1).stars[1]->sprite, Icon::sprite(Icon::Kind::Star, 48));
    EXPECT_EQ(starsOf(scene, 1).stars[2]->sprite, Icon::sprite(Icon::Kind::StarOutline, 48));
  }
  const ProgressRecord saved = ProgressStore().load();
  EXPECT_TRUE(saved.letterDone("alif"));
  EXPECT_EQ(saved.formsTraced("ba"), 2);
  EXPECT_EQ(saved.letter("ba")->at(0).stars, ProgressRecord::kMaxStars);
  EXPECT_EQ(saved.lastPractice("ba"), ProgressStore::today());

  // The next visit shows the same at once.
  PracticeScene again;
  EXPECT_EQ(starsOf(again, 0).starsShown(), 6);
  EXPECT_EQ(starsOf(again, 1).starsShown(), 2);
  EXPECT_EQ(starsOf(again, 2).starsShown(), 0);
}

// A child leaves as soon as the letter fills, while its stars still pop: the
// form is saved already, under the mark it was traced in, not the first.
TEST(PracticeProgressTest, AFormIsSavedAsItFinishesUnderItsOwnMark) {
  testing_support::FreshDataFolder data;
  for (const char* away : {"kembaliBtn", "menuBtn"}) {
    PracticeScene scene;
    scene.tap("kasrahBtn");
    scene.tap("huruf1");  // ba, kasrah first
    scene.player->stepSeconds(0.6);
    ASSERT_NE(scene.live(), nullptr);
    traceAll(*scene.player, *scene.live());
    scene.player->step();
    scene.tap(away);
    scene.player->stepSeconds(3);
    const ProgressRecord saved = ProgressStore().load();
    ASSERT_NE(saved.letter("ba"), nullptr) << away;
    EXPECT_EQ(saved.letter("ba")->at(1).stars, ProgressRecord::kMaxStars) << away;
    EXPECT_EQ(saved.formsTraced("ba"), 1) << away;
    ProgressStore().reset();
  }
}

TEST(PracticeProgressTest, EveryFormShownInTheCopyPracticeIsSavedAsCopied) {
  testing_support::FreshDataFolder data;
  registerAppScenes();
  Player player;
  ASSERT_TRUE(player.loadScene("CopyPractice"));
  player.step();
  ASSERT_TRUE(player.tap("Canvas/pilihanHurufCanvas/hurufContainer/huruf2"));  // ta
  for (int step = 0; step < 2; ++step) {
    player.stepSeconds(0.6);
    ASSERT_TRUE(player.tap("Canvas/paintingCanvas/nextBtn"));
  }
  const ProgressRecord saved = ProgressStore().load();
  const ProgressRecord::Letter* ta = saved.letter("ta");
  ASSERT_NE(ta, nullptr);
  for (int form = 0; form < 6; ++form) EXPECT_EQ(ta->at(form).copied, form < 3) << form;
  EXPECT_EQ(saved.formsTraced("ta"), 0) << "copying is not tracing";
}

}  // namespace
