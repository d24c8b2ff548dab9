#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/parents/HoldButton.h"
#include "app/parents/ParentalGate.h"
#include "app/scenes/AppScenes.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "support/core/FreshDataFolder.h"

using namespace engine;

namespace {

using Step = ParentalGate::Step;

class ParentalGateTest : public ::testing::Test {
 protected:
  ParentalGateTest() {
    registerAppScenes();
    open();
  }

  void open() {
    ASSERT_TRUE(player.loadScene("ParentsCorner"));
    player.step();
  }
  std::string sceneName() { return player.runtime().scene()->name(); }
  ParentalGate& gate() { return *findObjectOfType<ParentalGate>(true); }
  Vec2 holdPoint() {
    const auto corners = player.find("Canvas/holdPage/tahanBtn")->rect().worldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void hold(double seconds) {
    player.press(holdPoint() + Vec2{37, -52});  // a finger, not the exact centre
    player.stepSeconds(seconds);
    player.release();
  }
  void type(int number) {
    for (char digit : std::to_string(number)) {
      ASSERT_TRUE(player.tap(std::string("angka") + digit));
    }
  }

  testing_support::FreshDataFolder data;
  Player player;
};

TEST_F(ParentalGateTest, AHeldButtonThenTheRightSumOpenTheCorner) {
  EXPECT_EQ(gate().step(), Step::HOLD);
  EXPECT_FALSE(player.find("Canvas/cornerPage")->activeSelf());
  hold(3.1);
  ASSERT_EQ(gate().step(), Step::SUM);
  EXPECT_TRUE(player.find("Canvas/sumPage")->activeInHierarchy());
  const int answer = gate().answer();
  EXPECT_GE(answer, 100);
  EXPECT_LE(answer, 198);
  type(answer);
  EXPECT_EQ(gate().step(), Step::OPEN);
  EXPECT_TRUE(player.find("Canvas/cornerPage")->activeInHierarchy());
  EXPECT_FALSE(player.find("Canvas/sumPage")->activeSelf());
  EXPECT_FALSE(player.find("Canvas/holdPage")->activeSelf());
}

TEST_F(ParentalGateTest, AnythingShortOfThreeSecondsOnTheButtonStartsOver) {
  HoldButton& button = *player.find("Canvas/holdPage/tahanBtn")->getComponent<HoldButton>();
  hold(2.9);
  EXPECT_EQ(gate().step(), Step::HOLD);
  EXPECT_FLOAT_EQ(button.progress(), 0);
  hold(2.9);  // two short holds do not add up
  EXPECT_EQ(gate().step(), Step::HOLD);

  // Held, slid off and back: the time counts from the return only.
  player.press(holdPoint());
  player.stepSeconds(2);
  EXPECT_GT(button.progress(), 0.6f);
  player.move({60, 60});
  player.move(holdPoint());
  player.stepSeconds(2);
  player.release();
  EXPECT_EQ(gate().step(), Step::HOLD);

  // Quick taps, however many.
  for (int i = 0; i < 50; ++i) player.tap(holdPoint());
  EXPECT_EQ(gate().step(), Step::HOLD);
}

TEST_F(ParentalGateTest, TheFirstWrongDigitClosesTheGate) {
  for (size_t wrongAt = 0; wrongAt < 3; ++wrongAt) {
    SCOPED_TRACE("digit " + std::to_string(wrongAt) + " wrong");
    open();
    hold(3.1);
    const std::string answer = std::to_string(gate().answer());
    for (size_t i = 0; i < wrongAt; ++i) {
      ASSERT_TRUE(player.tap(std::string("angka") + answer[i]));
      EXPECT_EQ(gate().step(), Step::SUM);
    }
    const char wrong = answer[wrongAt] == '9' ? '0' : static_cast<char>(answer[wrongAt] + 1);
    ASSERT_TRUE(player.tap(std::string("angka") + wrong));
    player.step();
    EXPECT_EQ(sceneName(), "MainMenu");
  }
}

TEST(ParentalGateWordsTest, NumbersAreWrittenOutInIndonesian) {
  struct Case {
    int number;
    const char* words;
  };
  const Case cases[] = {{1, "satu"},
                        {7, "tujuh"},
                        {10, "sepuluh"},
                        {11, "sebelas"},
                        {12, "dua belas"},
                        {19, "sembilan belas"},
                        {20, "dua puluh"},
                        {21, "dua puluh satu"},
                        {28, "dua puluh delapan"},
                        {35, "tiga puluh lima"}};
  for (const Case& c : cases) EXPECT_EQ(ParentalGate::inWords(c.number), c.words) << c.number;
}

// A child let loose on the gate: quick taps anywhere, some clumsy presses held
// for a while and wandering, some long ones; the gate comes back after every
// wrong sum and every trip to the menu. The corner never opens.
TEST_F(ParentalGateTest, ThousandsOfChildlikeTapsNeverOpenIt) {
  std::mt19937 random(24);
  engine::Random::setSeed(24);
  std::uniform_real_distribution<float> x(0, 1080), y(0, 1920), jitter(-40, 40), chance(0, 1);
  int sumsAsked = 0;
  bool opened = false;
  Step last = Step::HOLD;
  auto frames = [&](int count) {
    for (int i = 0; i < count && !opened; ++i) {
      player.step();
      if (sceneName() != "ParentsCorner") open();
      const Step now = gate().step();
      if (now == Step::SUM && last != Step::SUM) ++sumsAsked;
      last = now;
      opened = now == Step::OPEN;
    }
  };
  for (int tap = 0; tap < 3000 && !opened; ++tap) {
    Vec2 at{x(random), y(random)};
    // Often near the big button in the middle, where a child's eye goes.
    if (chance(random) < 0.4f) at = holdPoint() + Vec2{jitter(random) * 4, jitter(random) * 4};
    player.press(at);
    const float kind = chance(random);
    if (kind < 0.8f) {
      frames(1 + static_cast<int>(chance(random) * 10));  // a quick tap
    } else if (kind < 0.95f) {
      for (int wander = 0; wander < 8; ++wander) {  // a clumsy press that slides about
        player.move(at + Vec2{jitter(random), jitter(random)});
        frames(static_cast<int>(chance(random) * 20));
      }
    } else {
      frames(static_cast<int>(60 * (1 + chance(random) * 4)));  // held for 1 to 5 s
    }
    player.release();
    frames(1 + static_cast<int>(chance(random) * 30));
  }
  EXPECT_FALSE(opened);
  // Some long presses land on the button: the sum stops those.
  EXPECT_GT(sumsAsked, 0);
  RecordProperty("sumsAsked", sumsAsked);
}

}  // namespace
