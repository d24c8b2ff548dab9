// The copy practice in its real scene: the grid hands a letter over, next and
// previous step through the six marks with a squeeze, clearing the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/reading/Huruf.h"
#include "app/reading/HurufCollections.h"
#include "app/scenes/AppScenes.h"
#include "app/writing/CopyLetterChooser.h"
#include "app/writing/LatihanMenulis.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/RectTransform.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

using namespace engine;
using T = Huruf::TandaBaca;

namespace {

// The copy practice scene, loaded and stepped once. The pointers refer to components inside the
// player's scene, so they are good only while that scene is loaded.
struct CopyScene {
  Player player;
  LatihanMenulis* latihan = nullptr;
  Huruf* view = nullptr;
  const HurufCollections* table = nullptr;

  CopyScene() {
    registerAppScenes();
    EXPECT_TRUE(player.loadScene("CopyPractice"));
    latihan = player.find("CopyPractice")->getComponent<LatihanMenulis>();
    view = latihan->viewHuruf.get();
    table = player.find("CopyPractice")->getComponent<HurufCollections>();
    player.step();
  }

  Node* page(const char* name) { return player.find("Canvas/" + std::string(name)); }
  Button& button(const char* name) {
    return *player.find("Canvas/paintingCanvas/" + std::string(name))->getComponent<Button>();
  }
  // The number in the button's name is also the index into table->collection, so pick(1) must show
  // collection[1].
  void pick(int letter) {
    player.tap("Canvas/pilihanHurufCanvas/hurufContainer/huruf" + std::to_string(letter));
  }
  Texture& pad() { return *player.find("drawingPad")->getComponent<RawImage>()->texture; }
  // Paints a dot in the pad's middle, so that a cleared pad shows.
  void scribble() {
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle.
    const auto corners = player.find("drawingPad")->rect().worldCorners();
    player.tap((corners[0].xy() + corners[2].xy()) * 0.5f);
  }
  // Compares exactly and stops at the first pixel that is not white, so the faintest mark counts
  // as ink.
  bool padIsWhite() {
    for (const Color& c : pad().getPixels())
      if (c != Color::white()) return false;
    return true;
  }
  std::string label() const { return view->latinText->text; }
};

// Follows one choice from the grid through the whole squeeze: the page changes and the scene is
// busy at once, and it is free again only when the letter is back at full size.
TEST(CopyPracticeTest, ChoosingALetterShowsItAtFathahSqueezingWithPreviousOff) {
  CopyScene scene;
  scene.pick(1);
  EXPECT_EQ(scene.view->GetTandaBaca(), T::FATAH);
  EXPECT_EQ(scene.label(), scene.table->collection[1].latinFatah);
  EXPECT_TRUE(scene.latihan->busy());
  EXPECT_TRUE(scene.page("paintingCanvas")->activeSelf());
  EXPECT_FALSE(scene.page("pilihanHurufCanvas")->activeSelf());
  EXPECT_FALSE(scene.button("prevBtn").interactable);
  EXPECT_TRUE(scene.button("nextBtn").interactable);

  // A punch of -0.25 over 0.5 s that springs straight back (vibrato 1): down to
  // 0.75, never past 1, and at 1 again only when the half second is over.
  const float& scale = scene.view->rect().localScale.x;
  // The loop runs one frame short of the half second; at 60 frames a second that is 29 of 30. The
  // single step after it is the one that must end the squeeze.
  const int frames = Player::framesFor(0.5, scene.player.options().fps);
  float lowest = 1, highest = 0;
  for (int frame = 1; frame < frames; ++frame) {
    scene.player.step();
    lowest = std::min(lowest, scale);
    highest = std::max(highest, scale);
  }
  // 1 - 0.25 = 0.75 at the deepest point.
  EXPECT_NEAR(lowest, 0.75f, 1e-3f);
  EXPECT_LT(highest, 1.0f);
  EXPECT_TRUE(scene.latihan->busy());
  scene.player.step();
  EXPECT_FLOAT_EQ(scale, 1.0f);
  EXPECT_FALSE(scene.latihan->busy());

  // A new letter does not clear what was drawn.
  scene.scribble();
  // Without ink on the pad the check after SetHuruf() would pass for the wrong reason.
  ASSERT_FALSE(scene.padIsWhite());
  scene.latihan->SetHuruf(scene.table->collection[2].hurufSprite, {{T::FATAH, "x"}});
  EXPECT_FALSE(scene.padIsWhite());
}

TEST(CopyPracticeTest, FiveStepsForwardShowEachMarkClearingTheCanvasAndTurnNextOff) {
  CopyScene scene;
  scene.pick(1);
  // Longer than the 0.5 s squeeze, during which a tap on next would be ignored.
  scene.player.stepSeconds(0.6);
  const HurufCollection& ba = scene.table->collection[1];
  // The marks after fathah in their order, so steps[i] is what index i + 1 shows.
  const std::pair<T, std::string> steps[] = {{T::KASRAH, ba.latinKasrah},
                                             {T::DOMMAH, ba.latinDommah},
                                             {T::FATAHTAIN, ba.latinFatahTain},
                                             {T::KASRAHTAIN, ba.latinKasrahTain},
                                             {T::DOMMAHTAIN, ba.latinDommahTain}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Inked again on each round, so a white pad after the tap can only come from the step itself.
    scene.scribble();
    scene.player.tap("nextBtn");
    EXPECT_EQ(scene.view->GetTandaBaca(), steps[i].first);
    EXPECT_EQ(scene.label(), steps[i].second);
    EXPECT_TRUE(scene.padIsWhite());
    EXPECT_TRUE(scene.button("prevBtn").interactable);
    // Next stays on for i = 0 to 3 and goes off at i = 4, the sixth and last mark.
    EXPECT_EQ(scene.button("nextBtn").interactable, i + 1 < std::size(steps));
    scene.player.stepSeconds(0.6);
  }
}

TEST(CopyPracticeTest, ATapDuringTheSqueezeChangesNothing) {
  CopyScene scene;
  scene.pick(1);
  scene.player.stepSeconds(0.6);
  scene.player.tap("nextBtn");
  // The pad still takes ink during the squeeze. A second tap that got through would wipe this dot
  // and move the index to 2, so both are checked below.
  scene.scribble();
  scene.player.tap("nextBtn");  // within the half second of the squeeze
  EXPECT_EQ(scene.latihan->index(), 1);
  EXPECT_EQ(scene.view->GetTandaBaca(), T::KASRAH);
  EXPECT_FALSE(scene.padIsWhite());
}

TEST(CopyPracticeTest, PreviousAtTheSecondMarkGoesBackToFathahAndTurnsItselfOff) {
  CopyScene scene;
  scene.pick(3);
  scene.player.stepSeconds(0.6);
  scene.player.tap("nextBtn");
  scene.player.stepSeconds(0.6);
  // Going back from index 1 reaches the first mark, so previous has to switch itself off while
  // next stays on.
  scene.player.tap("prevBtn");
  EXPECT_EQ(scene.view->GetTandaBaca(), T::FATAH);
  EXPECT_EQ(scene.label(), scene.table->collection[3].latinFatah);
  EXPECT_FALSE(scene.button("prevBtn").interactable);
  EXPECT_TRUE(scene.button("nextBtn").interactable);
}

TEST(CopyPracticeTest, WithoutALetterTheButtonsDoNothing) {
  CopyScene scene;
  // Opens the painting page by hand, a state that choosing from the grid never gives: the buttons
  // are there, but no letter was handed over.
  scene.player.find("Canvas/paintingCanvas")->setActive(true);
  scene.player.find("Canvas/pilihanHurufCanvas")->setActive(false);
  scene.player.step();
  const std::string before = scene.label();
  scene.player.tap("nextBtn");
  scene.player.tap("prevBtn");
  EXPECT_EQ(scene.latihan->index(), 0);
  EXPECT_EQ(scene.label(), before);
  // An ignored tap must not start a squeeze either.
  EXPECT_FALSE(scene.latihan->busy());
}

}  // namespace
