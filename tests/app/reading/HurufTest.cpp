/*
 * Exercises one letter view on its own: SetHuruf stores the mark, shows that mark's object and
 * hides the other six, switches tasydid by its own flag, and hands picture and text on unchanged.
 * The fixture wires a view by hand in a small scene and runs one frame before each test, and the
 * tests then call SetHuruf and read the active flags straight back without further frames. The
 * last test needs no scene, as it covers the static functions that turn marks into names and
 * labels and names back into marks.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/reading/Huruf.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "support/host/SceneFixture.h"

namespace {

using T = Huruf::TandaBaca;

// One letter view with its eight mark objects, all shown as the scene left them.
class HurufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = testing_support::playScene([this](engine::Scene& scene) {
      engine::Node& root = scene.createRoot("huruf");
      huruf = &root.addComponent<Huruf>();
      huruf->hurufImage = &root.addChild("hurufImage").addComponent<engine::Image>();
      huruf->latinText = &root.addChild("latinText").addComponent<engine::Text>();
      huruf->fatah = &root.addChild("fatah");
      huruf->kasrah = &root.addChild("kasrah");
      huruf->dommah = &root.addChild("dommah");
      huruf->fatahtain = &root.addChild("fatahtain");
      huruf->kasrahtain = &root.addChild("kasrahtain");
      huruf->dommahtain = &root.addChild("dommahtain");
      huruf->sukun = &root.addChild("sukun");
      huruf->tasydid = &root.addChild("tasydid");
    });
    player->step();
  }

  // Which of the seven marks are shown, in value order.
  std::array<bool, 7> shownMarks() const {
    // Positions must follow the TandaBaca values, because only() sets its flag by value. Tasydid
    // is left out since it can accompany any mark.
    return {huruf->fatah->activeSelf(),      huruf->kasrah->activeSelf(),
            huruf->dommah->activeSelf(),     huruf->fatahtain->activeSelf(),
            huruf->kasrahtain->activeSelf(), huruf->dommahtain->activeSelf(),
            huruf->sukun->activeSelf()};
  }
  // A value outside 0 to 6 gives all false, so only(-1) means "no mark shown", while only(2) is
  // true just at dommah.
  static std::array<bool, 7> only(int value) {
    std::array<bool, 7> shown{};
    if (value >= 0 && value < 7) shown[static_cast<size_t>(value)] = true;
    return shown;
  }

  std::unique_ptr<engine::Player> player;
  // Points into the scene held by player, so it must not be used after player is gone.
  Huruf* huruf = nullptr;
};

TEST_F(HurufTest, ShowsExactlyTheGivenMarkWhateverWasShownBefore) {
  EXPECT_EQ(huruf->GetTandaBaca(), T::FATAH) << "before any call";
  // Each call after the one before: every mark object is set on every call.
  for (int value : {1, 6, 0, 5, 2, 3, 4, 6}) {
    huruf->SetHuruf(nullptr, "x", static_cast<T>(value), false);
    EXPECT_EQ(shownMarks(), only(value)) << "value " << value;
    EXPECT_EQ(huruf->GetTandaBaca(), static_cast<T>(value));
  }
}

TEST_F(HurufTest, MarkOutsideTheSevenHidesThemAllAndIsStillStored) {
  for (int value : {7, -1, 42}) {
    // Shows kasrah and tasydid again on each pass; otherwise everything would already be hidden
    // after the value 7, and -1 and 42 would prove nothing.
    huruf->SetHuruf(nullptr, "x", T::KASRAH, true);
    huruf->SetHuruf(nullptr, "x", static_cast<T>(value), false);
    EXPECT_EQ(shownMarks(), only(-1)) << "value " << value;
    EXPECT_EQ(static_cast<int>(huruf->GetTandaBaca()), value);
    EXPECT_FALSE(huruf->tasydid->activeSelf());
  }
}

TEST_F(HurufTest, TasydidIsShownBesideTheMarkUntilACallWithoutIt) {
  huruf->SetHuruf(nullptr, "bbu", T::DOMMAH, true);
  EXPECT_TRUE(huruf->tasydid->activeSelf());
  EXPECT_EQ(shownMarks(), only(2));
  huruf->SetHuruf(nullptr, "bu", T::DOMMAH, false);
  EXPECT_FALSE(huruf->tasydid->activeSelf());
  EXPECT_EQ(shownMarks(), only(2));
}

TEST_F(HurufTest, TakesPictureAndTextAsGivenAndLeavesScaleAlone) {
  auto sprite = engine::Sprite::fromTexture(std::make_shared<engine::Texture>(2, 2), "ba");
  // Scales other than 1 make a reset by SetHuruf visible.
  huruf->rect().localScale = {0.25f, 0.25f, 1};
  huruf->latinText->rect().localScale = {0, 0, 0};
  // The outer spaces show that the text is not trimmed.
  huruf->SetHuruf(sprite, " ṭṭa ", T::FATAH, false);
  EXPECT_EQ(huruf->hurufImage->sprite, sprite);
  EXPECT_EQ(huruf->latinText->text, " ṭṭa ");
  EXPECT_EQ(huruf->rect().localScale, (engine::Vec3{0.25f, 0.25f, 1}));
  EXPECT_EQ(huruf->latinText->rect().localScale, (engine::Vec3{0, 0, 0}));
}

TEST(TandaBacaNamesTest, NamesGoBothWaysAndOnlyTheSevenHaveThem) {
  for (int value = 0; value < 7; ++value) {
    const auto mark = static_cast<T>(value);
    EXPECT_EQ(Huruf::tandaBacaNamed(Huruf::tandaBacaName(mark)), mark) << value;
    EXPECT_STRNE(Huruf::tandaBacaLabel(mark), "") << value;
  }
  // Content files use the names exactly; the labels are for the screens.
  for (const char* other : {"Fathah", "FATAH", "tasydid", ""})
    EXPECT_FALSE(Huruf::tandaBacaNamed(other)) << other;
  // Outside the seven, the name is a fixed phrase and the label is empty, so neither returns null.
  EXPECT_STREQ(Huruf::tandaBacaName(static_cast<T>(7)), "an unknown mark");
  EXPECT_STREQ(Huruf::tandaBacaLabel(static_cast<T>(-1)), "");
}

}  // namespace
