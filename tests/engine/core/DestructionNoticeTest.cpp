/*
 * Checks what frame systems are told when watched objects are destroyed, and when the memory of an
 * old scene goes during a load. A Listener installed in the runtime keeps the addresses from each
 * notice, and a table of ways to destroy is compared with the number of notices and names. For the
 * loads, a component flips a flag in its destructor and the next scene's builder samples that
 * flag, which shows whether freeing came before building.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/core/SceneFixture.h"

using namespace engine;

namespace {

// Notes the destroyed objects each notice names.
class Listener : public FrameSystem {
 public:
  void onFrame(Runtime&) override {}
  void onObjectsDestroyed(std::span<const Object* const> objects) override {
    // The span is copied because it belongs to the caller. The pointers are kept as addresses to
    // compare, not to follow, as their objects are on the way out.
    notices.emplace_back(objects.begin(), objects.end());
  }
  std::vector<std::vector<const Object*>> notices;
};

class Plain : public ComponentOf<Plain> {};

// Sets a flag when its memory goes.
class Freed : public ComponentOf<Freed> {
 public:
  ~Freed() override {
    if (flag) *flag = true;
  }
  // Whatever this points to must outlive the component, as the destructor writes through it; null
  // means no one is watching.
  bool* flag = nullptr;
};

struct Notice {
  const char* what;
  std::function<void(Node& parent, Node& child, Component& plain)> destroy;
  int notices;  // how many notices
  int named;    // how many objects they name, all told
};

TEST(DestructionNoticeTest, WatchedObjectsAreReportedOnceInOneNoticePerDestroyedSubtree) {
  const Notice cases[] = {
      {"a subtree, later", [](Node& parent, Node&, Component&) { destroy(parent); }, 1, 3},
      {"a subtree, at once", [](Node& parent, Node&, Component&) { destroyImmediate(parent); }, 1,
       3},
      {"a component", [](Node&, Node&, Component& plain) { destroy(plain); }, 1, 1},
      {"the child, then the parent",
       [](Node& parent, Node& child, Component&) {
         // This notice names the child's rect transform and its Plain, and the parent's then names
         // only the parent: two notices, 2 + 1 = 3 objects, none of them repeated.
         destroy(child);
         destroy(parent);
       },
       2, 3},
  };
  for (const Notice& c : cases) {
    SCOPED_TRACE(c.what);
    Node* parent = nullptr;
    Node* child = nullptr;
    Plain* plain = nullptr;
    Node* unwatched = nullptr;
    auto player = testing_support::driveScene([&](Scene& scene) {
      parent = &scene.createRoot("parent");
      child = &parent->addChild("child");
      plain = &child->addComponent<Plain>();
      // Lies in the destroyed subtree but is not watched, so no notice may name it.
      unwatched = &parent->addChild("unwatched");
    });
    auto& listener = player->runtime().system<Listener>(FrameStage::Tweens);
    parent->watchDestruction();
    child->rect().watchDestruction();
    plain->watchDestruction();
    c.destroy(*parent, *child, *plain);
    // Checked before any frame is stepped: the notice comes with the call itself, even for
    // destroy, which leaves the hooks for the end of a frame.
    ASSERT_EQ(static_cast<int>(listener.notices.size()), c.notices);
    size_t named = 0;
    for (const auto& notice : listener.notices) {
      // Addresses come in ascending order, so a system can look one up by binary search.
      EXPECT_TRUE(std::is_sorted(notice.begin(), notice.end()));
      EXPECT_EQ(std::count(notice.begin(), notice.end(), unwatched), 0);
      named += notice.size();
    }
    EXPECT_EQ(static_cast<int>(named), c.named);
    player->stepFrames(2);  // freeing the objects says nothing more
    EXPECT_EQ(static_cast<int>(listener.notices.size()), c.notices);
  }
}

TEST(DestructionNoticeTest, ObjectFreedOutsideAnySceneIsReportedToo) {
  auto player = testing_support::driveScene([](Scene& scene) { scene.createRoot("root"); });
  auto& listener = player->runtime().system<Listener>(FrameStage::Tweens);
  std::unique_ptr<Node> loose = Node::create("loose");
  // Taken while the node is alive; after the reset it is only compared.
  const Object* address = &loose->rect();
  loose->rect().watchDestruction();
  loose.reset();
  ASSERT_EQ(listener.notices.size(), 1u);
  EXPECT_EQ(listener.notices[0], (std::vector<const Object*>{address}));
}

// Loads the next scene from its update, the way app code may not but could.
class LoadsNow : public ComponentOf<LoadsNow> {
 public:
  void update() override { Runtime::require().loadSceneNow("DestructionNoticeNext"); }
};

TEST(DestructionNoticeTest, OldSceneIsFreedBeforeTheNextIsBuiltUnlessItsCodeIsRunning) {
  bool freed = false;
  bool freedWhenBuilding = false;
  SceneManager::registerScene("DestructionNoticeNext", [&](Scene& scene) {
    // Samples the flag at the moment of building, which turns the order of freeing and building
    // into a value the test can check.
    freedWhenBuilding = freed;
    scene.createRoot("next");
  });
  auto player = testing_support::driveScene(
      [&](Scene& scene) { scene.createRoot("old").addComponent<Freed>().flag = &freed; });
  player->step();
  SceneManager::loadScene("DestructionNoticeNext");  // at the end of the next frame
  player->step();
  EXPECT_TRUE(freedWhenBuilding) << "loaded at the end of a frame";

  freed = freedWhenBuilding = false;
  // The earlier Freed went with its scene, so each round puts a new one into the scene now running
  // and resets both flags.
  player->runtime().scene()->createRoot("old").addComponent<Freed>().flag = &freed;
  player->loadScene("DestructionNoticeNext");  // between frames
  EXPECT_TRUE(freedWhenBuilding) << "loaded between frames";

  freed = freedWhenBuilding = false;
  Node& loader = player->runtime().scene()->createRoot("loader");
  loader.addComponent<Freed>().flag = &freed;
  loader.addComponent<LoadsNow>();
  player->stepFrames(2);  // its update is on the stack while the load runs
  EXPECT_FALSE(freedWhenBuilding) << "loaded from a running update";
  EXPECT_TRUE(freed) << "freed at the end of that frame";
}

}  // namespace
