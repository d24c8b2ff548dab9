#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/GoToScene.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/core/LogCapture.h"
#include "support/host/SceneFixture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::playScene;

namespace {

// Counts the loads of the scene a switch goes to.
int g_arrivals = 0;

void registerArrival() {
  SceneManager::registerScene("Arrival", [](Scene& scene) {
    ++g_arrivals;
    scene.createRoot("arrived");
  });
}

struct Switch {
  std::string target;
  bool useEsc = false;
  bool button = true;
};

// A scene of scene switches, each a button stacked down the screen.
std::unique_ptr<Player> switches(const std::vector<Switch>& all) {
  registerArrival();
  g_arrivals = 0;
  auto player = playScene([all](Scene& scene) {
    Node& canvas = scene.createRoot("Canvas");
    canvas.addComponent<Canvas>();
    for (size_t i = 0; i < all.size(); ++i) {
      Node& node = canvas.addChild("switch" + std::to_string(i));
      node.rect().place({0.5f, 1}, {0, -200.0f - 300.0f * i}, {600, 200});
      if (all[i].button) {
        node.addComponent<Image>();
        node.addComponent<Button>();
      }
      auto& go = node.addComponent<GoToScene>();
      go.sceneToLoad = all[i].target;
      go.useEsc = all[i].useEsc;
    }
  });
  player->step();
  return player;
}

TEST(GoToSceneTest, ExitInAnyLetterCaseQuitsAndAnythingElseGoesToTheLoaderUnchanged) {
  struct Case {
    const char* target;
    bool quits;
  };
  for (const Case c : {Case{"exit", true}, Case{"Exit", true}, Case{"EXIT", true},
                       Case{" exit", false}, Case{"exit ", false}}) {
    SCOPED_TRACE(c.target);
    auto player = switches({{c.target}});
    LogCapture log;
    ASSERT_TRUE(player->tap("switch0"));
    player->step();
    EXPECT_EQ(player->quitRequested(), c.quits);
    // The loader gets the name as written, blanks included, and says it knows no such scene.
    EXPECT_EQ(log.contains("Scene \"" + std::string(c.target) + "\" cannot be loaded"), !c.quits);
  }
}

TEST(GoToSceneTest, OnlyTheFirstTriggerActs) {
  auto player = switches({{"Arrival", true}});
  GoToScene* go = player->find("switch0")->getComponent<GoToScene>();
  go->LoadScene();
  go->LoadScene();
  player->keyEscape();
  player->step();
  EXPECT_EQ(g_arrivals, 1);

  // A double tap on a fresh switch loads once too.
  player = switches({{"Arrival"}});
  player->tap("switch0");
  player->tap(Vec2{540, 1720});
  player->step();
  EXPECT_EQ(g_arrivals, 1);

  // A target that cannot be loaded leaves the scene in place, so triggers in later
  // frames reach the same switch: each would ask the loader again.
  player = switches({{"Nowhere", true}});
  LogCapture log;
  player->tap("switch0");
  player->step();
  player->tap("switch0");
  player->keyEscape();
  player->find("switch0")->getComponent<GoToScene>()->LoadScene();
  player->step();
  EXPECT_EQ(log.count(LogType::Error), 1);
  EXPECT_TRUE(log.contains("Scene \"Nowhere\" cannot be loaded"));
  EXPECT_NE(player->find("switch0"), nullptr);
}

TEST(GoToSceneTest, EscapeActsOnReleaseForEverySwitchThatUsesIt) {
  // One switch quits and one loads, so that both can be seen to fire in one frame.
  auto player = switches({{"Arrival", true, false}, {"exit", true, false}});
  player->pressEscape();
  EXPECT_EQ(g_arrivals, 0);
  EXPECT_FALSE(player->quitRequested());
  player->releaseEscape();
  EXPECT_EQ(g_arrivals, 1);
  EXPECT_TRUE(player->quitRequested());

  auto deaf = switches({{"exit", false}});
  deaf->keyEscape();
  deaf->step();
  EXPECT_FALSE(deaf->quitRequested());
}

}  // namespace
