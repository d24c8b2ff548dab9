/*
 * Pins down when component hooks run as nodes are built, switched, moved, copied, destroyed and
 * carried across scene loads. Most tests build a scene with driveScene, let recording components
 * append "label.hook" to one shared list, and compare that list with the expected order. Time
 * moves only when a test steps the player, so a check made before a step shows what happens at
 * once, and one made after it shows what waits for a frame. Later tests add components that
 * reshape the tree from inside a hook, and frame systems that draw or throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/Scene.h"
#include "support/core/LogCapture.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

// Shared by the components and the render spy below, so that their entries fall into one order. It
// outlives each test, so the fixture clears it, and loops over cases clear it again.
std::vector<std::string> g_calls;

// Writes "label.hook" for every hook the engine calls.
class Recorder : public ComponentOf<Recorder> {
 public:
  explicit Recorder(std::string label = "") : label(std::move(label)) {}
  std::string label;
  void awake() override { record("awake"); }
  void onEnable() override { record("onEnable"); }
  void start() override { record("start"); }
  void update() override { record("update"); }
  void onDisable() override { record("onDisable"); }
  void onDestroy() override { record("onDestroy"); }

 private:
  void record(const char* hook) { g_calls.push_back(label + "." + hook); }
};

Recorder& addRecorder(Node& node, const std::string& label) {
  return node.addComponent<Recorder>(label);
}

int countOf(const std::string& call) {
  return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, SceneWakesWholeTreeBeforeAnyStartThenStartsOnceBeforeUpdate) {
  auto player = driveScene([](Scene& scene) {
    Node& root = scene.createRoot("root");
    addRecorder(root, "a");
    addRecorder(root.addChild("child"), "b");
  });
  // Already complete when driveScene returns, without a step. Each component gets awake and
  // onEnable as a pair, parent before child.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));

  player->step();
  player->step();
  // The first frame runs both starts before either update; the second adds updates only.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start",
                                      "b.start", "a.update", "b.update", "a.update", "b.update"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesOnlyWhenFirstActivated) {
  Node* hidden = nullptr;
  auto player = driveScene([&](Scene& scene) {
    hidden = &scene.createRoot("hidden");
    addRecorder(*hidden, "h");
    // Switched off inside the builder, before the scene is live, so not even awake has run.
    hidden->setActive(false);
  });
  player->stepFrames(3);
  EXPECT_TRUE(g_calls.empty());

  hidden->setActive(true);
  // Activation runs awake and onEnable inside the call; start waits for the next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"h.awake", "h.onEnable"}));
  player->step();
  EXPECT_EQ(countOf("h.start"), 1);
  EXPECT_EQ(countOf("h.update"), 1);

  // Off and on again between frames repeats onEnable, but awake and start belong to the
  // component's whole life and stay at one.
  hidden->setActive(false);
  hidden->setActive(true);
  player->step();
  EXPECT_EQ(countOf("h.awake"), 1);
  EXPECT_EQ(countOf("h.start"), 1);
  EXPECT_EQ(countOf("h.onEnable"), 2);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndStopsTheirUpdates) {
  Node* parent = nullptr;
  auto player = driveScene([&](Scene& scene) {
    parent = &scene.createRoot("parent");
    addRecorder(parent->addChild("child"), "c");
  });
  player->step();
  g_calls.clear();

  parent->setActive(false);
  player->step();
  // The child's own active flag was not touched: the parent's state alone disables it, and the
  // step adds no update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.onDisable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsInTheNextFrame) {
  Node* root = nullptr;
  auto player = driveScene([&](Scene& scene) { root = &scene.createRoot("root"); });
  player->step();
  addRecorder(*root, "late");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.awake", "late.onEnable"}));
  player->step();
  EXPECT_EQ(countOf("late.start"), 1);
  EXPECT_EQ(countOf("late.update"), 1);
}

// Destroys its own node from update, then keeps using itself.
class SelfDestroyer : public ComponentOf<SelfDestroyer> {
 public:
  bool handleFalseAtOnce = false;
  bool immediate = false;
  void update() override {
    // Taken before the node is destroyed, so that it can show the handle turning false while this
    // method is still running.
    Ref<Node> self(&node());
    if (immediate) destroyImmediate(node());
    else destroy(node());
    handleFalseAtOnce = !self;
    // Both node() and the name are used after the destruction, so the memory has to last until
    // this update returns.
    g_calls.push_back("after destroy: " + node().name());
  }
};

TEST_F(LifecycleTest, DestroyingOwnNodeInUpdateIsSafeAndHandlesTestFalseAtOnce) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
    g_calls.clear();
    Ref<SelfDestroyer> destroyer;
    auto player = driveScene([&](Scene& scene) {
      Node& node = scene.createRoot("doomed");
      destroyer = &node.addComponent<SelfDestroyer>();
      destroyer->immediate = immediate;
      // Added after the destroyer, so its turn to update would come later in the same frame.
      addRecorder(node, "d");
    });
    player->step();
    EXPECT_FALSE(destroyer);
    EXPECT_EQ(countOf("d.onDestroy"), 1);
    EXPECT_EQ(countOf("after destroy: doomed"), 1);
    EXPECT_TRUE(player->runtime().scene()->roots().empty());
    // Marked at once, so the node's later components skip this frame's update.
    EXPECT_EQ(countOf("d.update"), 0);
    player->step();
  }
}

TEST_F(LifecycleTest, DestroyRunsDisableAndDestroyHooksAtEndOfFrame) {
  Node* node = nullptr;
  auto player = driveScene([&](Scene& scene) {
    node = &scene.createRoot("n");
    addRecorder(node->addChild("kid"), "k");
  });
  player->step();
  g_calls.clear();
  // Called between frames, so the hooks wait for the next step. That step runs no k.update either:
  // the node is already marked.
  destroy(*node);
  EXPECT_TRUE(g_calls.empty());
  player->step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"k.onDisable", "k.onDestroy"}));
}

// A component that throws from update.
class Thrower : public ComponentOf<Thrower> {
 public:
  int updates = 0;
  void update() override {
    ++updates;
    throw std::runtime_error("boom " + std::to_string(updates));
  }
};

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  Thrower* thrower = nullptr;
  auto player = driveScene([&](Scene& scene) {
    Node& root = scene.createRoot("root");
    thrower = &root.addComponent<Thrower>();
    // Sits behind the thrower on the same node, so its updates show that the exception stopped
    // only the component that threw.
    addRecorder(root, "after");
  });
  player->step();
  player->step();
  EXPECT_EQ(thrower->updates, 2);
  EXPECT_EQ(countOf("after.update"), 2);
  ASSERT_EQ(log.count(LogType::Exception), 2);
  EXPECT_EQ(log.lines[0].message, "boom 1");
  // The trace names the component type, the hook and the node.
  EXPECT_EQ(log.lines[0].stackTrace, "Thrower.update at root");
}

TEST_F(LifecycleTest, UnknownSceneLogsAnErrorAndKeepsTheScene) {
  LogCapture log;
  auto player = driveScene([](Scene& scene) { addRecorder(scene.createRoot("keep"), "k"); });
  const std::string name = player->runtime().scene()->name();
  player->runtime().requestSceneLoad("NoSuchScene");
  player->step();
  // A second frame shows that the failed request is dropped and not tried again: two updates of
  // the old scene, but one error.
  player->step();
  EXPECT_EQ(player->runtime().scene()->name(), name);
  EXPECT_EQ(countOf("k.update"), 2);
  EXPECT_TRUE(log.contains("\"NoSuchScene\""));
  EXPECT_EQ(log.count(LogType::Error), 1);
}

TEST_F(LifecycleTest, SceneLoadReplacesTreeButKeepsPersistentRoots) {
  SceneManager::registerScene("Second",
                              [](Scene& scene) { addRecorder(scene.createRoot("s"), "s"); });
  Node* kept = nullptr;
  auto player = driveScene([&](Scene& scene) {
    addRecorder(scene.createRoot("gone"), "g");
    kept = &scene.createRoot("kept");
    addRecorder(*kept, "p");
  });
  dontDestroyOnLoad(*kept);
  player->step();
  SceneManager::loadScene("Second");
  player->step();
  EXPECT_EQ(countOf("g.onDestroy"), 1);
  EXPECT_EQ(countOf("p.onDestroy"), 0);
  EXPECT_EQ(SceneManager::activeSceneName(), "Second");
  player->step();
  EXPECT_EQ(countOf("s.start"), 1);
  // The persistent root updates in all three frames: before the load, in the frame that ends with
  // it, and after it.
  EXPECT_EQ(countOf("p.update"), 3);
}

// Holds handles into and out of its own subtree.
class Linker : public ComponentOf<Linker> {
 public:
  Ref<Node> inside;
  Ref<Node> outside;
  std::vector<Ref<Linker>> peers;
  int counter = 0;
  // Each field is offered to the visitor under its name; a new handle has to be listed here too if
  // visitors are to see it.
  void visitFields(FieldVisitor& visitor) override {
    visitor.field("inside", inside);
    visitor.field("outside", outside);
    visitor.field("peers", peers);
    visitor.field("counter", counter);
  }
};

TEST_F(LifecycleTest, InstantiateRemapsHandlesInsideTheCopyAndKeepsOthers) {
  Node* templateNode = nullptr;
  Node* elsewhere = nullptr;
  auto player = driveScene([&](Scene& scene) {
    elsewhere = &scene.createRoot("elsewhere");
    templateNode = &scene.createRoot("template");
    Node& child = templateNode->addChild("child");
    Linker& linker = templateNode->addComponent<Linker>();
    Linker& childLinker = child.addComponent<Linker>();
    // The handles cover the cases that matter: a node inside the subtree to be copied, one beyond
    // it, and a list that points to the child's component and to this one.
    linker.inside = &child;
    linker.outside = elsewhere;
    linker.peers = {&childLinker, &linker};
    linker.counter = 7;
    addRecorder(child, "t");
  });
  g_calls.clear();

  Node& copy = instantiate(*templateNode, elsewhere);
  // Only the child carries a Recorder, hence one pair of calls. The label "t" reaches the copy
  // although Recorder lists no fields for visitors.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"t.awake", "t.onEnable"}));
  Linker* linker = copy.getComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  // A handle to something inside the template now points to its counterpart in the copy, while the
  // one to elsewhere stays as it was.
  EXPECT_EQ(linker->inside.get(), copy.find("child"));
  EXPECT_EQ(linker->outside.get(), elsewhere);
  ASSERT_EQ(linker->peers.size(), 2u);
  EXPECT_EQ(linker->peers[0].get(), copy.find("child")->getComponent<Linker>());
  EXPECT_EQ(linker->peers[1].get(), linker);
  EXPECT_EQ(linker->counter, 7);
  EXPECT_EQ(copy.path(), "elsewhere/template");
  // The template's own handles must not be changed by the copying.
  EXPECT_EQ(templateNode->getComponent<Linker>()->inside.get(), templateNode->find("child"));
}

TEST_F(LifecycleTest, FindFunctionsSearchSelfFirstThenOutwards) {
  Node* leaf = nullptr;
  auto player = driveScene([&](Scene& scene) {
    Node& root = scene.createRoot("root");
    addRecorder(root, "root");
    Node& middle = root.addChild("middle");
    Node& hiddenKid = middle.addChild("hidden");
    addRecorder(hiddenKid, "hidden");
    hiddenKid.setActive(false);
    leaf = &middle.addChild("leaf");
    addRecorder(*leaf, "leaf");
  });
  Node& root = *player->runtime().scene()->roots()[0];
  EXPECT_EQ(leaf->getComponentInParent<Recorder>()->label, "leaf");
  // The middle node has no Recorder of its own, so the search goes outwards to the root; the leaf
  // above found its own first.
  EXPECT_EQ(leaf->parent()->getComponentInParent<Recorder>()->label, "root");
  EXPECT_EQ(root.find("middle")->getComponentInChildren<Recorder>()->label, "leaf");
  // The hidden child was added before the leaf, so it comes first once inactive nodes are
  // included; by default it is passed over.
  EXPECT_EQ(root.find("middle")->getComponentInChildren<Recorder>(true)->label, "hidden");
  EXPECT_EQ(findObjectOfType<Recorder>()->label, "root");
}

// Counts the frames its routine sees, whether the component is enabled or not.
class Looper : public ComponentOf<Looper> {
 public:
  int steps = 0;
  void go() { startRoutine(loop()); }

 private:
  Routine loop() {
    // Has no end of its own, so a count that stands still means the routine was stopped from
    // outside.
    for (;;) {
      ++steps;
      co_await waitFrame();
    }
  }
};

TEST_F(LifecycleTest, DeactivationStopsTheRoutinesOfDisabledComponentsToo) {
  Ref<Looper> looper;
  auto player =
      driveScene([&](Scene& scene) { looper = &scene.createRoot("n").addComponent<Looper>(); });
  player->step();
  looper->go();
  // Disabling the component alone does not stop its routine: the count goes on past 1 in the next
  // two frames.
  looper->setEnabled(false);
  player->stepFrames(2);
  const int before = looper->steps;
  ASSERT_GT(before, 1);

  // The component is already disabled, so stopping routines cannot hang on its being enabled.
  // Switching the node back on does not restart them.
  looper->node().setActive(false);
  looper->node().setActive(true);
  player->stepFrames(3);
  EXPECT_EQ(looper->steps, before);
}

TEST_F(LifecycleTest, MovingUnderANodeOutsideTheWorldDetachesTheWholeSubtree) {
  Node* moved = nullptr;
  auto player = driveScene([&](Scene& scene) {
    moved = &scene.createRoot("root").addChild("moved");
    addRecorder(*moved, "moved");
    addRecorder(moved->addChild("kid"), "kid");
  });
  player->step();
  std::unique_ptr<Node> outside = Node::create("outside");
  g_calls.clear();
  moved->setParent(*outside);
  // Leaving the running scene disables the node and its child but does not destroy them, so no
  // onDestroy appears.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"moved.onDisable", "kid.onDisable"}));
  EXPECT_FALSE(moved->isLive());
  EXPECT_FALSE(moved->find("kid")->isLive());
  player->stepFrames(2);
  EXPECT_EQ(countOf("moved.update") + countOf("kid.update"), 0);
}

TEST_F(LifecycleTest, KeepingAChildOrANodeNotYetLiveKeepsItsWholeTree) {
  SceneManager::registerScene("LifecycleEmpty", [](Scene&) {});
  Node* child = nullptr;
  auto player = driveScene([&](Scene& scene) {
    Node& early = scene.createRoot("early");
    dontDestroyOnLoad(early);  // from the builder, before the scene is live
    child = &scene.createRoot("tree").addChild("child");
    scene.createRoot("dropped");
  });
  // Only the child is named, yet the lookup of "tree/child" below needs its root as well: keeping
  // works on the whole tree.
  dontDestroyOnLoad(*child);
  std::unique_ptr<Node> later = Node::create("later");
  Node& laterKid = later->addChild("kid");
  // Marked while in no scene at all; the mark has to last until the root is attached below.
  dontDestroyOnLoad(laterKid);
  player->runtime().scene()->attachRoot(std::move(later));

  player->runtime().requestSceneLoad("LifecycleEmpty");
  player->step();
  EXPECT_NE(player->find("early"), nullptr);
  EXPECT_NE(player->find("tree/child"), nullptr);
  EXPECT_NE(player->find("later/kid"), nullptr);
  EXPECT_EQ(player->find("dropped"), nullptr);
}

// ---- hooks that reshape the tree while the engine walks it ----

// Runs a test's action once, from one of its hooks.
class Hook : public ComponentOf<Hook> {
 public:
  enum class When { Awake, OnDisable, OnDestroy };
  When when = When::Awake;
  std::function<void(Hook&)> action;
  void awake() override { runIf(When::Awake); }
  void onDisable() override { runIf(When::OnDisable); }
  void onDestroy() override { runIf(When::OnDestroy); }

 private:
  void runIf(When hook) {
    // The action is moved into a local before it runs. That makes it run once even if it sets off
    // further hooks, and keeps the function alive when it destroys the component that held it.
    if (hook == when)
      if (auto run = std::exchange(action, nullptr)) run(*this);
  }
};

std::vector<std::string> callsOf(const std::string& label) {
  std::vector<std::string> found;
  for (const std::string& call : g_calls)
    if (call.starts_with(label + ".")) found.push_back(call);
  return found;
}

TEST_F(LifecycleTest, AComponentRemovedInAwakeOrOnDisableLeavesTheNextOneItsHooks) {
  struct Case {
    const char* what;
    Hook::When when;
    bool removeSelf;  // else the sibling before it
  };
  const Case cases[] = {
      {"itself, in awake", Hook::When::Awake, true},
      {"the one before it, in awake", Hook::When::Awake, false},
      {"itself, in onDisable", Hook::When::OnDisable, true},
      {"the one before it, in onDisable", Hook::When::OnDisable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_calls.clear();
    Node* node = nullptr;
    auto player = driveScene([&](Scene& scene) {
      node = &scene.createRoot("node");
      // Order matters: before, then the hook, then next. Removing either of the first two shifts
      // the rest down, and a walk by plain index would then step over next.
      Recorder& before = addRecorder(*node, "before");
      Hook& hook = node->addComponent<Hook>();
      addRecorder(*node, "next");
      hook.when = c.when;
      hook.action = [removeSelf = c.removeSelf, &before](Hook& self) {
        if (removeSelf) destroyImmediate(self);
        else destroyImmediate(before);
      };
    });
    player->step();
    // Sets off onDisable for the cases that act there; in the awake cases it completes the list
    // expected of next.
    node->setActive(false);
    // Compared as a whole list, so a hook that is skipped and one that runs twice both fail.
    EXPECT_EQ(callsOf("next"),
              (std::vector<std::string>{"next.awake", "next.onEnable", "next.start", "next.update",
                                        "next.onDisable"}));
  }
}

TEST_F(LifecycleTest, HooksThatAddOrKeepRootsWhileTheirSceneUnloadsLeaveNothingBehind) {
  SceneManager::registerScene("LifecycleFresh", [](Scene& scene) { scene.createRoot("fresh"); });
  // Belongs to no scene, so its Recorder has not woken; a late entry could come only from
  // something that joined a scene.
  std::unique_ptr<Node> templateNode = Node::create("late");
  addRecorder(*templateNode, "late");
  // The hook runs in the onDestroy of the first root; OTHER is the second.
  struct Case {
    const char* what;
    std::function<void(Hook& self, Node& other)> action;
  };
  const Case cases[] = {
      {"creates a root",
       [](Hook&, Node&) { addRecorder(Runtime::require().scene()->createRoot("late"), "late"); }},
      {"instantiates a root", [&](Hook&, Node&) { instantiate(*templateNode, nullptr); }},
      {"keeps its own root", [](Hook& self, Node&) { dontDestroyOnLoad(self.node()); }},
      {"keeps another root", [](Hook&, Node& other) { dontDestroyOnLoad(other); }},
  };
  for (const Case& c : cases)
    for (bool betweenFrames : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (betweenFrames ? ", between frames" : ", in a frame"));
      g_calls.clear();
      auto player = driveScene([&](Scene& scene) {
        Hook& hook = scene.createRoot("old").addComponent<Hook>();
        Node& other = scene.createRoot("other");
        addRecorder(other, "other");
        hook.when = Hook::When::OnDestroy;
        hook.action = [&c, &other](Hook& self) { c.action(self, other); };
      });
      player->step();
      // The two ways to load take different routes: at once between frames, or as a request
      // carried out at the end of the next frame.
      if (betweenFrames) {
        player->loadScene("LifecycleFresh");
      } else {
        SceneManager::loadScene("LifecycleFresh");
        player->step();
      }
      player->step();
      // Only the new scene's root may be left. Asking to keep a root once its scene is being
      // unloaded comes too late.
      EXPECT_EQ(player->runtime().roots().size(), 1u);
      EXPECT_NE(player->find("fresh"), nullptr);
      // Holds for the case that tries to keep this root too: it still goes, and goes once.
      EXPECT_EQ(countOf("other.onDestroy"), 1);
      EXPECT_EQ(callsOf("late"), std::vector<std::string>{})
          << "what a going scene gains never wakes";
    }
}

TEST_F(LifecycleTest, WhatWasDestroyedBetweenFramesGoesOnceWhenASceneIsLoadedOverIt) {
  SceneManager::registerScene("LifecycleFresh", [](Scene& scene) { scene.createRoot("fresh"); });
  struct Case {
    const char* what;
    std::function<void(Node& node, Recorder& recorder)> destroyIt;
  };
  const Case cases[] = {
      {"a node", [](Node& node, Recorder&) { destroy(node); }},
      {"a component", [](Node&, Recorder& recorder) { destroy(recorder); }},
      {"a persistent node", [](Node& node, Recorder&) { dontDestroyOnLoad(node), destroy(node); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_calls.clear();
    Node* node = nullptr;
    Recorder* recorder = nullptr;
    auto player = driveScene([&](Scene& scene) {
      node = &scene.createRoot("doomed");
      recorder = &addRecorder(*node, "d");
    });
    player->step();
    c.destroyIt(*node, *recorder);
    // The destruction is still waiting for a frame to end when the load clears the old scene. Both
    // reach the same object, so its hook could run twice. The persistent node is the reverse: the
    // load would spare it, yet it has to go.
    player->loadScene("LifecycleFresh");
    player->stepFrames(2);
    EXPECT_EQ(countOf("d.onDestroy"), 1);
    EXPECT_EQ(player->find("doomed"), nullptr);
    EXPECT_NE(player->find("fresh"), nullptr);
  }
}

TEST_F(LifecycleTest, DestroyOutsideARunningSceneFreesAChildAtOnceAndRefusesARoot) {
  struct Case {
    const char* what;
    std::function<void(Node& child)> destroyIt;
    bool nodeGoes;
  };
  const Case cases[] = {
      {"destroy a child", [](Node& child) { destroy(child); }, true},
      {"destroyImmediate a child", [](Node& child) { destroyImmediate(child); }, true},
      {"destroy a component", [](Node& child) { destroy(*child.getComponent<Recorder>()); }, false},
      {"destroyImmediate a component",
       [](Node& child) { destroyImmediate(*child.getComponent<Recorder>()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Node> templateNode = Node::create("template");
    Node& child = templateNode->addChild("child");
    // Handles taken before the destruction show what has gone without touching freed memory.
    Ref<Node> childRef = &child;
    Ref<Recorder> recorder = &addRecorder(child, "t");
    c.destroyIt(child);
    EXPECT_FALSE(recorder);
    // Destroying a component leaves its node in place, so the handle to the child stays true in
    // those two cases.
    EXPECT_EQ(static_cast<bool>(childRef), !c.nodeGoes);
    EXPECT_EQ(templateNode->childCount(), c.nodeGoes ? 0u : 1u);
  }

  LogCapture log;
  std::unique_ptr<Node> root = Node::create("loose");
  using Destroy = void (*)(Node&);
  // Naming the function pointer type picks the overloads that take a Node; destroy and
  // destroyImmediate also accept components.
  for (Destroy destroyIt : std::initializer_list<Destroy>{&destroy, &destroyImmediate}) {
    destroyIt(*root);
    // The root is owned by the unique_ptr here, so freeing it from inside would leave that owner
    // with a dead pointer. Each call logs one error instead.
    EXPECT_TRUE(root->alive());
  }
  ASSERT_EQ(log.count(LogType::Error), 2);
  EXPECT_TRUE(log.contains("\"loose\""));
  EXPECT_TRUE(g_calls.empty()) << "nothing outside a scene ever woke";
}

// Notes each frame's picture among the hooks.
class RenderSpy : public FrameSystem {
 public:
  void onFrame(Runtime&) override { g_calls.push_back("render"); }
};

TEST_F(LifecycleTest, ASceneLoadedAtTheEndOfAFrameStartsBeforeThatFrameIsDrawn) {
  SceneManager::registerScene("LifecycleDrawn",
                              [](Scene& scene) { addRecorder(scene.createRoot("s"), "s"); });
  auto player = driveScene([](Scene& scene) { addRecorder(scene.createRoot("old"), "old"); });
  player->runtime().system<RenderSpy>(FrameStage::Render);
  player->step();
  g_calls.clear();
  SceneManager::loadScene("LifecycleDrawn");
  player->step();
  player->step();
  // Up to the first render is one frame: the old scene updates and is torn down, then the new one
  // wakes and starts in time to be drawn. Its first update belongs to the next frame.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"old.update", "old.onDisable", "old.onDestroy", "s.awake",
                                      "s.onEnable", "s.start", "render", "s.update", "render"}));
}

// Throws out of the frame once, as a broken frame system would.
class ThrowingSystem : public FrameSystem {
 public:
  bool armed = true;
  void onFrame(Runtime&) override {
    // Disarmed before the throw, so only the first frame fails and the next can show the recovery.
    if (std::exchange(armed, false)) throw std::runtime_error("broken system");
  }
};

TEST_F(LifecycleTest, AFrameThatThrowsLeavesTheRuntimeBetweenFrames) {
  auto player = driveScene([](Scene& scene) { addRecorder(scene.createRoot("root"), "r"); });
  player->runtime().system<ThrowingSystem>(FrameStage::Tweens);
  // An exception from a component's update is logged and the frame goes on, but one from a frame
  // system leaves step itself.
  EXPECT_THROW(player->step(), std::runtime_error);
  // The runtime must not go on thinking it is inside a frame after the throw, or later steps and
  // loads would be treated as nested.
  EXPECT_FALSE(player->runtime().inFrame());
  player->step();
  // One update from the frame that threw and one from the frame after it.
  EXPECT_EQ(countOf("r.update"), 2);
}

}  // namespace
