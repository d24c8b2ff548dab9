/*
 * Measures where the layout puts a letter, its vowel mark and its tasydid, using real glyph
 * pictures from the default letter table. The fixture builds one view by hand, with a node for
 * each mark, and show() sets a letter and steps one frame so that the layout can move the nodes.
 * The tests then turn node rects into boxes and compare edges. Expected distances are written in
 * unscaled units and multiplied by the glyph scale, as the layout's own gap is.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/reading/Huruf.h"
#include "app/reading/LetterTable.h"
#include "app/reading/TandaBacaLayout.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/host/SceneFixture.h"

namespace {

using T = Huruf::TandaBaca;

// Edges in view units with y pointing up, so a mark above a letter has the larger bottom.
struct Box {
  float left, bottom, right, top;
  float centreX() const { return (left + right) / 2; }
};

// In the view's units: the rect of a child placed at the view's centre.
Box boxOf(const engine::Node& node) {
  // Treats the anchored position as the middle of the rect and sizeDelta as its full size, which
  // holds for an unstretched child with a central pivot. At y 10 and height 4 the box runs from 8
  // to 12.
  const engine::RectTransform& r = node.rect();
  return {r.anchoredPosition.x - r.sizeDelta.x / 2, r.anchoredPosition.y - r.sizeDelta.y / 2,
          r.anchoredPosition.x + r.sizeDelta.x / 2, r.anchoredPosition.y + r.sizeDelta.y / 2};
}

// One letter view with the real glyphs of the shipped table, at a row's scale.
class TandaBacaLayoutTest : public ::testing::Test {
 protected:
  static constexpr int kPixels = 400;
  static constexpr float kScale = 0.7f;
  // Unscaled, like the layout's markGap: on screen it becomes 18 * 0.7 = 12.6 units.
  static constexpr float kGap = 18;

  void SetUp() override {
    table = LetterTable::load(LetterTable::defaultPath());
    records = table.withSprites("arabic", kPixels);
    const auto marks = table.markSprites("arabic", kPixels);
    const auto tasydid = table.tasydidSprite("arabic", kPixels);
    player = testing_support::playScene([&](engine::Scene& scene) {
      engine::Node& root = scene.createRoot("Canvas");
      root.addComponent<engine::Canvas>();
      engine::Node& view = root.addChild("huruf");
      huruf = &view.addComponent<Huruf>();
      huruf->hurufImage = &view.addChild("hurufImage").addComponent<engine::Image>();
      huruf->latinText = &view.addChild("latinText").addComponent<engine::Text>();
      auto mark = [&](const char* name, const std::shared_ptr<engine::Sprite>& sprite) {
        engine::Node& node = view.addChild(name);
        node.addComponent<engine::Image>().sprite = sprite;
        return &node;
      };
      // The mark pictures come in the order of the TandaBaca enum, 0 for fatah to 6 for sukun. The
      // tasydid is a separate picture because it can be shown together with any of them.
      huruf->fatah = mark("fatah", marks[0]);
      huruf->kasrah = mark("kasrah", marks[1]);
      huruf->dommah = mark("dommah", marks[2]);
      huruf->fatahtain = mark("fatahtain", marks[3]);
      huruf->kasrahtain = mark("kasrahtain", marks[4]);
      huruf->dommahtain = mark("dommahtain", marks[5]);
      huruf->sukun = mark("sukun", marks[6]);
      huruf->tasydid = mark("tasydid", tasydid);
      auto& layout = view.addComponent<TandaBacaLayout>();
      layout.glyphScale = kScale;
      layout.markGap = kGap;
    });
    player->step();
  }

  // The picture of the letter the table names NAME, wherever it stands.
  const std::shared_ptr<engine::Sprite>& letter(const std::string& name) const {
    // An unknown name throws at value() and ends the test. The reference points into the records
    // member, so it stays good while the fixture lives.
    return records.at(table.indexOf(name).value()).hurufSprite;
  }
  // Shows the letter NAME with MARK and lets the layout follow.
  void show(const std::string& name, T mark, bool tasydid) {
    // Without the step the boxes would still be those of the letter shown before. The Latin text
    // is left empty because no test here measures it.
    huruf->SetHuruf(letter(name), "", mark, tasydid);
    player->step();
  }
  engine::Node& markNode(T mark) const {
    // Indexed by the enum's value, so this order must match the enum. A swapped pair would measure
    // a node that is not the one being shown.
    const engine::Ref<engine::Node> marks[] = {
        huruf->fatah,      huruf->kasrah,     huruf->dommah, huruf->fatahtain,
        huruf->kasrahtain, huruf->dommahtain, huruf->sukun};
    return *marks[static_cast<size_t>(mark)];
  }

  LetterTable table;
  std::vector<HurufCollection> records;
  std::unique_ptr<engine::Player> player;
  // Not owned: the component belongs to the scene the player runs and is valid only as long as the
  // player is.
  Huruf* huruf = nullptr;
};

// Alif, lam and kaf are tall; ba has a dot below; ya reaches deepest.
constexpr const char* kNames[] = {"alif", "lam", "kaf", "ba", "ya"};

TEST_F(TandaBacaLayoutTest, LetterSitsOnTheBaselineCentredAcross) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    show(kNames[i], T::FATAH, false);
    const engine::Sprite& sprite = *letter(kNames[i]);
    const Box letter = boxOf(huruf->hurufImage->node());
    // The baseline is y = 0 of the view. The sprite's ink offset says how far its lowest ink lies
    // from it, so a letter that dips below the line has a negative bottom.
    EXPECT_NEAR(letter.bottom, sprite.inkOffset.y * kScale, 0.01f) << kNames[i];
    // The height must follow the same scale as the offset, or the letter would be stretched about
    // its baseline.
    EXPECT_NEAR(letter.top - letter.bottom, sprite.rect().height * kScale, 0.01f) << kNames[i];
    EXPECT_NEAR(letter.centreX(), 0, 0.01f) << kNames[i];
  }
}

TEST_F(TandaBacaLayoutTest, EachMarkSitsAboveOrBelowTheInkOfEveryLetter) {
  // The hundredth is room for float rounding: marks must keep at least 12.59 of the 12.6 units.
  const float gap = kGap * kScale - 0.01f;
  for (size_t i = 0; i < std::size(kNames); ++i)
    for (bool tasydid : {false, true})
      for (int value = 0; value < 7; ++value) {
        // Covers the enum's values 0 to 6, so each letter is tried with seven marks, both with and
        // without tasydid.
        const T mark = static_cast<T>(value);
        show(kNames[i], mark, tasydid);
        const std::string where = std::string(kNames[i]) + " mark " + std::to_string(value) +
                                  (tasydid ? " with tasydid" : "");
        const Box letter = boxOf(huruf->hurufImage->node());
        const Box shown = boxOf(markNode(mark));
        EXPECT_NEAR(shown.centreX(), letter.centreX(), 0.01f) << where;
        const bool below = mark == T::KASRAH || mark == T::KASRAHTAIN;
        if (below) {
          // Under the letter itself, with or without tasydid.
          EXPECT_LE(shown.top, letter.bottom - gap) << where;
          continue;
        }
        // Holds with tasydid too, where the vowel is pushed further up; the checks below then
        // place the tasydid between the letter and the vowel.
        EXPECT_GE(shown.bottom, letter.top + gap) << where;
        if (!tasydid) continue;
        const Box shadda = boxOf(*huruf->tasydid);
        EXPECT_GE(shadda.bottom, letter.top + gap) << where;
        EXPECT_GT(shown.bottom, shadda.top) << where << ": the vowel stands on the tasydid";
      }
}

TEST_F(TandaBacaLayoutTest, TallLettersCarryTheirMarksHigher) {
  show("ba", T::FATAH, false);
  const float overBa = boxOf(*huruf->fatah).bottom;
  for (const char* tall : {"alif", "lam", "kaf"}) {
    show(tall, T::FATAH, false);
    // The margin of 40 units makes sure that the mark follows the letter's height; a fixed mark
    // position would give no difference at all.
    EXPECT_GT(boxOf(*huruf->fatah).bottom, overBa + 40) << tall;
  }
  show("ya", T::KASRAH, false);
  const float underYa = boxOf(*huruf->kasrah).top;
  show("alif", T::KASRAH, false);  // it stands on the baseline
  // Lower means a smaller y, so the kasrah under the deep letter must be at least 40 units further
  // down than under one that ends at the baseline.
  EXPECT_LT(underYa, boxOf(*huruf->kasrah).top - 40);
}

TEST_F(TandaBacaLayoutTest, VowelComesDownWhenTheTasydidGoes) {
  show("lam", T::DOMMAH, true);
  const float stacked = boxOf(*huruf->dommah).bottom;
  // Measured while the tasydid is still shown, because its place is what the lowered vowel is
  // compared with.
  const Box shadda = boxOf(*huruf->tasydid);
  show("lam", T::DOMMAH, false);
  // The vowel drops by the tasydid's height plus the space between the two, 10 * 0.7 = 7 units.
  // With a tasydid 30 units high it would come down by 37.
  EXPECT_NEAR(stacked - boxOf(*huruf->dommah).bottom, shadda.top - shadda.bottom + 10 * kScale,
              0.01f)
      << "it rests where the tasydid stood";
}

}  // namespace
