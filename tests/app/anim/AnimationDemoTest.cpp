/*
 * Checks the animation demo in two ways: once as a separate headless run of the program driven by
 * a script, judged by its output and screenshots, and once in process, by tapping its buttons and
 * reading the panel's position.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/anim/PopUpManager.h"
#include "app/demos/AnimationDemo.h"
#include "engine/core/Assets.h"
#include "engine/core/RectTransform.h"
#include "support/core/Program.h"
#include "support/host/SceneFixture.h"

namespace {

TEST(AnimationDemoTest, TheScriptPlaysEveryAnimationWithoutAComplaint) {
  testing_support::TempDir shots;
  const std::string script = engine::Assets::path("content/scripts/animation.txt");
  // The paths are put in quotes so that the shell keeps one with spaces together.
  const auto result = testing_support::runProgram(
      "hijaiyah", "--headless --scene AnimationDemo --script '" + script + "' --screenshot-dir '" +
                      shots.path().string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // An exit code of 0 does not rule out logged complaints, so the output is searched for each
  // level as well.
  for (const char* level : {"warning:", "error:", "exception:"})
    EXPECT_EQ(result.output.find(level), std::string::npos) << result.output;
  for (const char* shot :
       {"animation-03-sliding-in.png", "animation-13-popup-bouncing.png", "animation-18-rest.png"})
    EXPECT_TRUE(std::filesystem::exists(shots.path() / shot)) << shot;
}

TEST(AnimationDemoTest, ClosingAPopUpLeavesTheButtonsUsable) {
  auto player = testing_support::playScene(AnimationDemo::build);
  player->stepSeconds(0.5);
  ASSERT_TRUE(player->tap("popUpSlideBtn"));
  player->stepSeconds(1.5);
  auto* manager = engine::findObjectOfType<Lumovara::PopUpManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->isShowing());
  const engine::Vec2 rest = player->find("Canvas/panel")->rect().anchoredPosition;
  // The tap itself succeeds even though the backdrop receives it, so only the unchanged position
  // shows that the button was not reached.
  ASSERT_TRUE(player->tap("moveBtn"));
  player->stepSeconds(1.2);
  EXPECT_EQ(player->find("Canvas/panel")->rect().anchoredPosition, rest)
      << "the backdrop takes the taps while a pop-up shows";
  ASSERT_TRUE(player->tap("closeSlideBtn"));
  player->stepSeconds(1.5);
  EXPECT_FALSE(manager->isShowing());
  ASSERT_TRUE(player->tap("moveBtn"));
  player->stepSeconds(1.2);
  // The same tap now moves the panel 150 down from its rest position, which proves that the
  // backdrop is gone.
  EXPECT_EQ(player->find("Canvas/panel")->rect().anchoredPosition, (rest + engine::Vec2{0, -150}));
}

}  // namespace
