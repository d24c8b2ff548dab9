/*
 * Follows the hint panel through changes of lesson mode: hidden with one letter, sliding in from
 * above for two, staying put for three, and sliding out upwards on the return to one. The tests
 * tap the mode buttons, step frames one at a time and compare the panel's y with the resting place
 * recorded at load. A slide lasts one second of frames, less than the change of letters, so some
 * checks come before settle() and others after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ReadingLessonFixture.h"
#include "app/anim/CanvasAnimation.h"
#include "engine/ui/CanvasGroup.h"

namespace reading_test {
namespace {

class ReadingHintPanelTest : public ReadingLessonFixture {
 protected:
  void SetUp() override {
    load();
    // Read before the first frame, while the panel still has the place the scene gave it; a slide
    // moves it later.
    rest = hint().rect().anchoredPosition;
  }
  engine::Node& hint() const { return node("Canvas/petunjukBaca"); }
  Lumovara::SlideAnimation& slide() const {
    return *hint().getComponent<Lumovara::SlideAnimation>();
  }
  float y() const { return hint().rect().anchoredPosition.y; }
  // The y of the panel's centre above its resting place when a slide from the top starts.
  float aboveTheScreen() const {
    // Screen height plus panel height: on a screen 600 high, a panel 100 high starts 700 above its
    // rest.
    return static_cast<float>(player->options().screenHeight) + hint().rect().size().y;
  }
  // The panel's y after each of N frames.
  std::vector<float> track(int n) {
    // Each sample is taken after its frame, so the position before the first step is not in the
    // list.
    std::vector<float> ys;
    for (int i = 0; i < n; ++i) {
      player->step();
      ys.push_back(y());
    }
    return ys;
  }
  // The lesson's first frame and its first letter.
  void start() {
    player->step();
    settle();
  }
  void tapAndSettle(const std::string& name) {
    tap(name);
    settle();
  }

  engine::Vec2 rest;
};

TEST_F(ReadingHintPanelTest, IsHiddenAtStartAndOneLetterSetsLeaveItSo) {
  player->step();
  EXPECT_FALSE(hint().activeSelf());
  EXPECT_FALSE(slide().isPlaying());
  settle();
  for (int i = 0; i < 4; ++i) {
    tap("nextBtn");
    // Checked before settle() as well, so a panel shown only during the change would be caught.
    EXPECT_FALSE(hint().activeSelf());
    settle();
  }
  EXPECT_FALSE(slide().isPlaying());
}

TEST_F(ReadingHintPanelTest, SlidesInFromTheTopWhileTheLettersChangeToTwo) {
  start();
  tap("duaHurufBtn");
  EXPECT_TRUE(hint().activeSelf());
  // No frame has run since the tap, so the tap itself must activate the panel and put it at the
  // top.
  EXPECT_EQ(hint().rect().anchoredPosition, (engine::Vec2{rest.x, rest.y + aboveTheScreen()}));
  EXPECT_EQ(hint().getComponent<engine::CanvasGroup>()->alpha, 1);
  const std::vector<float> ys = track(fps());
  // Sorted when read backwards means y never rises from one frame to the next; equal neighbours
  // pass.
  EXPECT_TRUE(std::is_sorted(ys.rbegin(), ys.rend())) << "downwards all the way";
  EXPECT_EQ(ys.back(), rest.y);
  EXPECT_TRUE(pages().IsBusy()) << "the letters are still changing";
  EXPECT_EQ(hint().rect().anchoredPosition, rest);
}

TEST_F(ReadingHintPanelTest, StaysWhereItIsFromTwoLettersToThree) {
  start();
  tapAndSettle("duaHurufBtn");
  tap("tigaHurufBtn");
  const std::vector<float> ys = track(5 * fps());
  // Every frame is compared, so a panel that moved and came back would fail too.
  EXPECT_TRUE(std::all_of(ys.begin(), ys.end(), [&](float v) { return v == rest.y; }));
  EXPECT_TRUE(hint().activeSelf());
  EXPECT_FALSE(slide().isPlaying());
  tapAndSettle("nextBtn");
  tapAndSettle("nextBtn");
  EXPECT_EQ(hint().rect().anchoredPosition, rest) << "a new set of three leaves it too";
}

TEST_F(ReadingHintPanelTest, SlidesOutUpwardsForOneLetterAndInAnewForTwo) {
  start();
  tapAndSettle("duaHurufBtn");
  tapAndSettle("tigaHurufBtn");
  tap("satuHurufBtn");
  // One frame short of the full slide: the panel must still be active here, and the next step
  // hides it.
  std::vector<float> ys = track(fps() - 1);
  EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end())) << "upwards all the way";
  EXPECT_TRUE(hint().activeSelf());
  player->step();
  EXPECT_FALSE(hint().activeSelf());
  EXPECT_GE(y(), rest.y + aboveTheScreen() - 1);
  settle();

  tap("duaHurufBtn");
  EXPECT_TRUE(hint().activeSelf());
  EXPECT_EQ(y(), rest.y + aboveTheScreen()) << "from the top again";
  settle();
  EXPECT_EQ(hint().rect().anchoredPosition, rest);
}

// Whether two screen rectangles, given by their corners, overlap.
bool overlaps(const std::array<engine::Vec3, 4>& a, const std::array<engine::Vec3, 4>& b) {
  // Corner 0 holds the smallest x and y and corner 2 the largest. Edges that only touch do not
  // count: spans 0 to 10 and 10 to 20 fail 10 < 10.
  return a[0].x < b[2].x && b[0].x < a[2].x && a[0].y < b[2].y && b[0].y < a[2].y;
}

TEST_F(ReadingHintPanelTest, RestsOnScreenClearOfTheLettersAndTheButtons) {
  start();
  tapAndSettle("duaHurufBtn");
  const auto panel = hint().rect().worldCorners();
  EXPECT_GE(panel[0].x, 0);
  EXPECT_LE(panel[2].x, player->options().screenWidth);
  EXPECT_LE(panel[2].y, player->options().screenHeight);
  EXPECT_FALSE(overlaps(panel, node("Canvas/Board").rect().worldCorners())) << "the letters' board";
  for (const char* name : {"nextBtn", "fatahBtn", "kasrahBtn", "dommahBtn", "tanwinBtn", "sukunBtn",
                           "tasydidBtn", "satuHurufBtn", "duaHurufBtn", "tigaHurufBtn"})
    EXPECT_FALSE(overlaps(panel, node(std::string("Canvas/") + name).rect().worldCorners()))
        << name;
  // Taps on the mode buttons still reach them.
  tapAndSettle("tigaHurufBtn");
  EXPECT_EQ(lesson().GetMode(), Mode::TIGA_HURUF);
}

}  // namespace
}  // namespace reading_test
