/*
 * Plays the tracing practice scene without a display and checks its letter picker: which reading
 * mark the cells show, which mark button is lit, and what a tap on a cell opens. Each test builds
 * its own PracticeScene, some over a changed stroke folder, then taps nodes by name and looks at
 * the result. expectShowing is the shared check; it compares each cell with the letter table found
 * in the running scene, so a scene must be alive when it is called.
 */
#include <gtest/gtest.h>

#include "PracticeScene.h"
#include "app/reading/HurufCollections.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace tracing_test;
using T = Huruf::TandaBaca;

namespace {

// The order must follow the values of TandaBaca: a position here is cast to a mark in the tests,
// and a mark to a position in expectShowing.
const char* const kButtons[] = {"fatahBtn",     "kasrahBtn",     "dommahBtn",
                                "fatahtainBtn", "kasrahtainBtn", "dommahtainBtn"};

// Every cell shows mark M with its letter's reading, and only M's button is on.
void expectShowing(const PracticeScene& scene, T m) {
  const auto& table = findObjectOfType<HurufCollections>()->collection;
  const auto& cells = scene.picker->cells();
  // The cells and the table are read with the same index below, so a difference in size ends the
  // helper here. It ends only the helper; the calling test goes on.
  ASSERT_EQ(cells.size(), table.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->GetTandaBaca(), m) << i;
    EXPECT_EQ(cells[i]->hurufImage->sprite, table[i].hurufSprite) << i;
    EXPECT_EQ(cells[i]->latinText->text, table[i].latinFor(m)) << i;
  }
  for (int b = 0; b < 6; ++b) {
    const Node* button = scene.find(std::string("pilihanHurufCanvas/") + kButtons[b]);
    const bool on = b == static_cast<int>(m);
    // The lit button swaps its two colours: theme background with white text, where the others
    // have a white background with theme text.
    const Color theme = scene.picker->themeColor;
    EXPECT_EQ(button->getComponent<Image>()->color, on ? theme : Color::white()) << kButtons[b];
    EXPECT_EQ(button->getComponentInChildren<Text>()->color, on ? Color::white() : theme)
        << kButtons[b];
  }
}

TEST(PilihanHurufTest, TheGridHoldsEveryLetterReadFromTheRightWithFathah) {
  PracticeScene scene;
  expectShowing(scene, T::FATAH);
  const auto& cells = scene.picker->cells();
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i]->node().name(), "huruf" + std::to_string(i));
  scene.player->step();
  const Vec2 first = centreOf(cells[0]->node()), second = centreOf(cells[1]->node());
  // Cell 5 has the x of cell 0 and a lower y, so a row holds five letters: 0 to 4 run leftwards
  // and 5 starts the next row.
  const Vec2 below = centreOf(cells[5]->node());
  EXPECT_GT(first.x, second.x);
  EXPECT_FLOAT_EQ(first.y, second.y);
  EXPECT_FLOAT_EQ(below.x, first.x);
  EXPECT_LT(below.y, first.y);
  // Large enough for a child's finger.
  const auto corners = cells[0]->rect().worldCorners();
  EXPECT_GE(corners[2].x - corners[0].x, 180);
}

TEST(PilihanHurufTest, AMarkButtonSwitchesEveryCellAndLightsUp) {
  PracticeScene scene;
  scene.tap("kasrahBtn");
  expectShowing(scene, T::KASRAH);
  // A second tap on the lit button must leave its mark on; the buttons select and do not toggle.
  scene.tap("kasrahBtn");
  expectShowing(scene, T::KASRAH);
  for (int b = 0; b < 6; ++b) {
    scene.tap(kButtons[b]);
    expectShowing(scene, static_cast<T>(b));
  }
}

TEST(PilihanHurufTest, TheFourthCellUnderDhommatainStartsLetterThreeAtDhommatain) {
  // Letter 3 (tsa) with strokes of its own for this test.
  StrokeFolder strokes(StrokeFolder::Changes{{"index.json", R"({"marks": "marks.json", "letters": [
      {"huruf": "ا", "file": "alif.json"}, {"huruf": "ث", "file": "tsa.json"}]})"},
                                             {"tsa.json", R"({"huruf": "ث", "strokes": [
      {"points": [[0.95, 0.6], [0.5, 0.1], [0.05, 0.6]]}, {"points": [[0.5, 0.9]]}]})"}});
  // The folder is declared before the scene, so it is destroyed after it and the stroke files
  // outlast their reader.
  PracticeScene scene(strokes.path());
  scene.tap("dommahtainBtn");
  scene.tap("huruf3");
  EXPECT_TRUE(scene.paintingShown());
  EXPECT_FALSE(scene.pickerShown());
  ASSERT_NE(scene.live(), nullptr);
  EXPECT_EQ(scene.live()->node().name(), "tsa_dommahtain");
  // The expected text comes from the letter table, so this also ties cell 3 to entry 3 of the
  // table.
  EXPECT_EQ(scene.latinText->text, PracticeScene::table().letters[3].readings.latinDommahTain);

  // Back in the picker, the grid still shows the mark it showed.
  scene.tap("kembaliBtn");
  EXPECT_TRUE(scene.pickerShown());
  expectShowing(scene, T::DOMMAHTAIN);
}

TEST(PilihanHurufTest, ALetterThatCannotBeTracedIsFadedAndTakesNoTap) {
  // Strokes for ba alone: ta, like every letter the index does not list, cannot be traced.
  const StrokeFolder strokes(StrokeFolder::Changes{
      {"index.json",
       R"({"marks": "marks.json", "letters": [{"huruf": "ب", "file": "ba.json"}]})"}});
  PracticeScene scene(strokes.path());
  const int ta = PracticeScene::indexOf(U'ت');
  const int ba = PracticeScene::indexOf(U'ب');
  const Node* cell = &scene.picker->cells()[ta]->node();
  EXPECT_FALSE(cell->getComponent<Button>()->interactable);
  ASSERT_NE(cell->getComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*cell), PilihanHuruf::kUnavailableAlpha);
  // The cell stays in the grid and the tap is sent to it as usual; what must not happen is the
  // change to the painting canvas.
  scene.tap("huruf" + std::to_string(ta));
  EXPECT_TRUE(scene.pickerShown());
  EXPECT_EQ(scene.live(), nullptr);

  // Ba is the control: it is listed in the same index, so fading every cell would fail here.
  const Node& traceable = scene.picker->cells()[ba]->node();
  EXPECT_TRUE(traceable.getComponent<Button>()->interactable);
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(traceable), 1);
}

}  // namespace
