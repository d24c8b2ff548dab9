/*
 * Checks the diagnostics services inside whole scenes: that one error collector and one web
 * handler survive scene changes, and that the handler's busy indicator is drawn over the scene
 * without taking its taps. The first test loads the app's registered scenes, while the second
 * renders offscreen and reads pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/diag/ErrorLogCollector.h"
#include "app/diag/WWWHandler.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/DiagnosticsServices.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "support/net/StallingServer.h"
#include "support/render/OffscreenFixture.h"

namespace {

TEST(DiagnosticsServicesTest, TheOpeningScenesHoldOneOfEachServiceForTheWholeRun) {
  registerAppScenes();
  // The splash opens the app; until the menu exists, the reading lesson does.
  for (const std::string opening : {"Splash", "ReadingLesson"}) {
    SCOPED_TRACE(opening);
    engine::Player player;
    ASSERT_TRUE(player.loadScene(opening));
    player.step();
    // Counted before instance() is called, because that call creates a collector when there is
    // none and would hide its absence.
    const auto collector = engine::findObjectsOfType<ErrorLogCollector>();
    const auto handler = engine::findObjectsOfType<WWWHandler>();
    ASSERT_EQ(collector.size(), 1u);
    ASSERT_EQ(handler.size(), 1u);
    EXPECT_EQ(&ErrorLogCollector::instance(), collector.front());
    EXPECT_EQ(&WWWHandler::Instance(), handler.front());
    const engine::Node* canvas = handler.front()->node().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_NE(handler.front()->node().find("Canvas/LoadingCircle/Circle"), nullptr);

    // Scenes that build them again bring copies, which remove themselves.
    for (const char* next : {"ReadingLesson", "Splash", "ReadingLesson"}) {
      engine::SceneManager::loadScene(next);
      // Two frames let the new scene replace the old one and its copies of the services go.
      // Comparing pointers then shows that the first pair stayed.
      player.stepFrames(2);
      EXPECT_EQ(engine::findObjectsOfType<ErrorLogCollector>(),
                std::vector<ErrorLogCollector*>{collector.front()});
      EXPECT_EQ(engine::findObjectsOfType<WWWHandler>(), std::vector<WWWHandler*>{handler.front()});
    }
  }
}

TEST(DiagnosticsServicesTest, TheIndicatorDrawsAboveTheSceneAndLetsTapsThrough) {
  int clicks = 0;
  gfx_testing::OffscreenScene scene(
      [&clicks](engine::Scene& built, engine::Node& canvas) {
        engine::Image& backdrop = gfx_testing::addImage(canvas, "backdrop", engine::Color::black());
        backdrop.node().rect().stretch();
        engine::Button& button = backdrop.node().addComponent<engine::Button>();
        button.onClick.addListener(button, [&clicks] { ++clicks; });
        DiagnosticsServices::build(built);
      },
      216, 384, engine::FontLibrary::shared());
  const int x = 108, y = 192;  // the middle of the screen
  // The black backdrop covers the canvas, so any red read at this point later on comes from the
  // indicator.
  EXPECT_FLOAT_EQ(scene.pixel(x, y).r, 0.0f);

  // This server never answers, so the download stays open and the indicator stays up for both the
  // pixel and the tap.
  const testing_support::StallingServer silent;
  WWWHandler::Instance().DownloadHandle(silent.url(), "", std::nullopt, nullptr,
                                        *scene.player->find("Canvas"));
  scene.player->step();
  EXPECT_GT(scene.pixel(x, y).r, 0.85f);  // the light disc inside the ring
  scene.player->tap(engine::Vec2{static_cast<float>(x), static_cast<float>(y)});
  scene.player->step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
