// A component destroyed at once runs its hooks at once; outside a running
// scene it is simply removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "support/core/LogCapture.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

TEST(DestroyImmediateTest, ComponentRunsItsHooksAtOnceAndLeavesTheNode) {
  struct Hooks : ComponentOf<Hooks> {
    std::vector<std::string>* calls = nullptr;
    void onDisable() override { calls->push_back("onDisable"); }
    void onDestroy() override { calls->push_back("onDestroy"); }
  };
  std::vector<std::string> calls;
  Ref<Node> node;
  auto player = driveScene([&](Scene& scene) { node = &scene.createRoot("node"); });
  Hooks& hooks = node->addComponent<Hooks>();
  hooks.calls = &calls;
  Ref<Hooks> handle(&hooks);
  destroyImmediate(hooks);
  EXPECT_EQ(calls, (std::vector<std::string>{"onDisable", "onDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(node->getComponent<Hooks>(), nullptr);
  player->step();

  // Outside a running scene the component is simply removed.
  std::unique_ptr<Node> detached = Node::create("template");
  Hooks& loose = detached->addComponent<Hooks>();
  loose.calls = &calls;
  destroyImmediate(loose);
  EXPECT_EQ(detached->components().size(), 1u);  // its rect transform stays
  LogCapture log;
  destroyImmediate(detached->rect());
  EXPECT_TRUE(log.contains("rect transform cannot be destroyed"));
}

}  // namespace
