/*
 * Checks SlideAnimation on a single panel: where a slide starts and ends for each side, the eases
 * between, and what a stop, a deactivation or a destruction in mid-slide leaves behind. A table of
 * screens, scales and sides feeds one parameterised test that slides the panel in and then out
 * again; the remaining tests share a plain fixture with an unscaled panel at the centre. Slides
 * advance as frames are stepped, and one at the default length of 1 second takes fps() frames.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PanelRig.h"
#include "app/anim/SlideAnimation.h"

namespace anim_test {
namespace {

using Lumovara::SlideAnimation;

struct OffsetCase {
  // Also becomes the test's name, with everything but letters and digits turned into underscores,
  // so names must still differ after that.
  const char* name;
  int screenWidth, screenHeight;
  engine::Vec2 size;
  float scale;
  // Given to the slide as its default position once the scene is awake; the panel itself is built
  // at the centre.
  engine::Vec2 rest;
  Posisi posisi;
  engine::Vec2 slideInStart;  // where slideIn puts the panel at once
  engine::Vec2 slideOutEnd;   // where slideOut leaves it, deactivated
};
// GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead of
// the struct's bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

constexpr engine::Vec2 kPanel{600, 400};

// An offset is the screen's side plus the panel's scaled side. "top" gives 1920 + 400 = 2320, and
// "half scale, top" gives 1920 + 200 = 2120. The slide-out of "top right" gives 540 + 600 = 1140
// and 960 + 400 = 1360.
const OffsetCase kOffsets[] = {
    {"top", 1080, 1920, kPanel, 1, {0, 0}, Posisi::ATAS, {0, 2320}, {0, 2320}},
    {"bottom", 1080, 1920, kPanel, 1, {0, 0}, Posisi::BAWAH, {0, -2320}, {0, -2320}},
    {"left", 1080, 1920, kPanel, 1, {0, 0}, Posisi::KIRI, {-1680, 0}, {-1680, 0}},
    {"right", 1080, 1920, kPanel, 1, {0, 0}, Posisi::KANAN, {1680, 0}, {1680, 0}},
    // Diagonal slide-ins use the whole screen, slide-outs half of it.
    {"top right", 1080, 1920, kPanel, 1, {0, 0}, Posisi::ATAS_KANAN, {1680, 2320}, {1140, 1360}},
    {"top left", 1080, 1920, kPanel, 1, {0, 0}, Posisi::ATAS_KIRI, {-1680, 2320}, {-1140, 1360}},
    {"bottom right",
     1080,
     1920,
     kPanel,
     1,
     {0, 0},
     Posisi::BAWAH_KANAN,
     {1680, -2320},
     {1140, -1360}},
    {"bottom left",
     1080,
     1920,
     kPanel,
     1,
     {0, 0},
     Posisi::BAWAH_KIRI,
     {-1680, -2320},
     {-1140, -1360}},
    {"small screen", 600, 400, kPanel, 1, {0, 0}, Posisi::ATAS_KANAN, {1200, 800}, {900, 600}},
    // An odd width: its half is a whole 540.
    {"odd width", 1081, 1920, kPanel, 1, {0, 0}, Posisi::ATAS_KANAN, {1681, 2320}, {1140, 1360}},
    {"odd width, left",
     1081,
     1920,
     kPanel,
     1,
     {0, 0},
     Posisi::BAWAH_KIRI,
     {-1681, -2320},
     {-1140, -1360}},
    // Offsets use the scaled size.
    {"half scale, top", 1080, 1920, kPanel, 0.5f, {0, 0}, Posisi::ATAS, {0, 2120}, {0, 2120}},
    {"half scale, bottom left",
     1080,
     1920,
     kPanel,
     0.5f,
     {0, 0},
     Posisi::BAWAH_KIRI,
     {-1380, -2120},
     {-840, -1160}},
    // A slide-in starts from the resting position plus the offset; a slide-out
    // ends at the table's position itself.
    {"resting off centre", 1080, 1920, kPanel, 1, {100, 50}, Posisi::KANAN, {1780, 50}, {1680, 0}},
    {"outside the enumeration",
     1080,
     1920,
     kPanel,
     1,
     {100, 50},
     static_cast<Posisi>(8),
     {100, 50},
     {0, 0}},
};

// PanelRig already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SlideOffsetTest : public PanelRig, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(SlideOffsetTest, SlideInStartsOffScreenAndSlideOutEndsThere) {
  const OffsetCase& c = GetParam();
  engine::PlayerOptions screen;
  screen.screenWidth = c.screenWidth;
  screen.screenHeight = c.screenHeight;
  play([&](engine::Node& canvas) { panel(canvas, "panel", c.size).addComponent<SlideAnimation>(); },
       screen);
  engine::Node& p = node("Canvas/panel");
  auto& slide = component<SlideAnimation>("Canvas/panel");
  // Set before the slides start, since their offsets depend on the scaled size.
  p.rect().localScale = {c.scale, c.scale, 1};
  slide.setDefaultPosition(c.rest);

  slide.slideIn(c.posisi, false);
  expectNear(p.rect().anchoredPosition, c.slideInStart);
  EXPECT_TRUE(slide.isPlaying());
  frames(fps());
  expectNear(p.rect().anchoredPosition, c.rest);
  EXPECT_FALSE(slide.isPlaying());

  slide.slideOut(c.posisi);
  // Stops one frame short of the end, so the next single step has to both place the panel and
  // switch it off.
  frames(fps() - 1);
  EXPECT_TRUE(p.activeSelf());
  frames(1);
  expectNear(p.rect().anchoredPosition, c.slideOutEnd);
  EXPECT_FALSE(p.activeSelf());
  EXPECT_FALSE(slide.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Sides, SlideOffsetTest, ::testing::ValuesIn(kOffsets),
                         [](const auto& info) { return testName(info.param.name); });

class SlideAnimationTest : public PanelRig {
 protected:
  void SetUp() override {
    play([](engine::Node& canvas) { panel(canvas, "panel").addComponent<SlideAnimation>(); });
  }
  engine::Node& p() const { return node("Canvas/panel"); }
  SlideAnimation& slide() const { return component<SlideAnimation>("Canvas/panel"); }
};

TEST_F(SlideAnimationTest, SlidesTakeTheirDurationWithTheirEases) {
  struct Case {
    const char* name;
    bool slideOut;
    bool bounce;
    tween::Ease ease;
  };
  const Case cases[] = {{"in", false, false, tween::Ease::OutCirc},
                        {"in, bouncing", false, true, tween::Ease::OutElastic},
                        {"out", true, false, tween::Ease::OutQuad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A slide-out leaves the panel inactive, so this keeps the cases independent of their order.
    p().setActive(true);
    slide().duration = 2;
    const engine::Vec2 start = c.slideOut ? engine::Vec2{0, 0} : engine::Vec2{0, 2320};
    const engine::Vec2 end = c.slideOut ? engine::Vec2{0, 2320} : engine::Vec2{0, 0};
    p().rect().anchoredPosition = start;
    if (c.slideOut) slide().slideOut(Posisi::ATAS);
    else slide().slideIn(Posisi::ATAS, c.bounce);
    // A quarter of the 2 seconds; the next 60 frames bring it to three quarters. For "out",
    // OutQuad gives 1 - 0.75 * 0.75 = 0.4375 here, so y is 2320 * 0.4375 = 1015, and later 0.9375,
    // so y is 2175.
    frames(fps() / 2);
    expectNear(p().rect().anchoredPosition, eased(c.ease, start, end, 0.25f), 0.05f);
    frames(fps());
    expectNear(p().rect().anchoredPosition, eased(c.ease, start, end, 0.75f), 0.05f);
    EXPECT_TRUE(slide().isPlaying());
    frames(fps() / 2);
    expectNear(p().rect().anchoredPosition, end);
    EXPECT_FALSE(slide().isPlaying());
  }
}

TEST_F(SlideAnimationTest, OnCompleteEventRunsOnceAtTheEndOfTheNextSlide) {
  int runs = 0;
  slide().OnCompleteEvent.set(p(), [&] {
    ++runs;
    EXPECT_FALSE(slide().isPlaying()) << "the slide has ended when its action runs";
  });
  slide().slideIn(Posisi::KIRI, false);
  frames(fps() - 1);
  EXPECT_EQ(runs, 0);
  frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(slide().OnCompleteEvent.isSet());

  slide().slideIn(Posisi::KIRI, false);
  frames(2 * fps());
  EXPECT_EQ(runs, 1);
}

TEST_F(SlideAnimationTest, SlideOutRunsItsActionBeforeTheDeactivation) {
  bool activeDuringAction = false;
  // The action and the deactivation fall in the same frame, so the action itself has to record
  // whether the panel was still active.
  slide().OnCompleteEvent.set(p(), [&] { activeDuringAction = p().activeSelf(); });
  slide().slideOut(Posisi::BAWAH);
  frames(fps());
  EXPECT_TRUE(activeDuringAction);
  EXPECT_FALSE(p().activeSelf());
}

TEST_F(SlideAnimationTest, StopDuringASlideOutKeepsThePanelAtRestAndTheActionSet) {
  int runs = 0;
  slide().setDefaultPosition({30, 40});
  slide().OnCompleteEvent.set(p(), [&] { ++runs; });
  slide().slideOut(Posisi::KANAN);
  frames(fps() / 2);
  slide().stopAnimation();
  EXPECT_TRUE(p().activeSelf());
  EXPECT_EQ(p().rect().anchoredPosition, (engine::Vec2{30, 40}));
  EXPECT_FALSE(slide().isPlaying());
  EXPECT_TRUE(slide().OnCompleteEvent.isSet());

  // Two seconds go well past the half second the slide still had to run, so a tween left alive
  // would have switched the panel off by now.
  frames(2 * fps());
  EXPECT_TRUE(p().activeSelf()) << "the stopped slide-out never completes";
  EXPECT_EQ(runs, 0);
  slide().slideIn(Posisi::KANAN, false);
  frames(fps());
  EXPECT_EQ(runs, 1) << "the action kept for the next slide";
}

TEST_F(SlideAnimationTest, DeactivatingThePanelClearsPlayingAtOnce) {
  slide().slideIn(Posisi::ATAS, false);
  frames(10);
  p().setActive(false);
  EXPECT_FALSE(slide().isPlaying());
  // The panel is inactive here, yet slideIn still marks itself as playing. That flag must not
  // survive the panel's return.
  slide().slideIn(Posisi::ATAS, false);
  EXPECT_TRUE(slide().isPlaying());
  p().setActive(true);
  EXPECT_FALSE(slide().isPlaying()) << "enabling clears it too";
}

TEST_F(SlideAnimationTest, APanelDestroyedMidSlideEndsItsSlideQuietly) {
  int runs = 0;
  // The canvas owns the action because it outlives the panel. An action owned by the panel would
  // be dropped with it, and the test couldn't tell whether the slide itself had ended.
  slide().OnCompleteEvent.set(node("Canvas"), [&] { ++runs; });
  slide().slideOut(Posisi::ATAS);
  frames(5);
  engine::destroy(p());
  frames(2 * fps());
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(player->find("Canvas/panel"), nullptr);
}

}  // namespace
}  // namespace anim_test
