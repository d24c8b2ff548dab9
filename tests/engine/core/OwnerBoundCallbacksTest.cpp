// What happens when the object a callback belongs to is destroyed while
// something else still points at it: the callback must never run.
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/host/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"
#include "tween/Tweens.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::playScene;

namespace {

// Subscribes to a button and counts its clicks; the listener captures `this`.
class ClickCounter : public ComponentOf<ClickCounter> {
 public:
  // May stay empty: start() then subscribes to nothing.
  Ref<Button> button;
  int clicks = 0;
  void start() override {
    // The lambda holds a bare this pointer, so it is the owner argument that lets the event drop
    // the listener when the component goes.
    if (button) button->onClick.addListener(*this, [this] { ++clicks; });
  }
};

// A canvas with a button in its middle and a counter beside it. The references are filled while
// the scene is built, and counter->button has to be set before the step below, in which start()
// subscribes.
struct ButtonScene {
  std::unique_ptr<Player> player;
  Ref<Button> button;
  Ref<ClickCounter> counter;

  ButtonScene() {
    player = playScene([this](Scene& scene) {
      Node& canvas = scene.createRoot("Canvas");
      canvas.addComponent<Canvas>();
      Node& node = canvas.addChild("button");
      node.rect().place({0.5f, 0.5f}, {0, 0}, {400, 400});
      node.addComponent<Image>();
      button = &node.addComponent<Button>();
      counter = &canvas.addChild("counter").addComponent<ClickCounter>();
      counter->button = button;
    });
    player->step();
  }
  void click() { player->tap(Vec2{540, 960}); }
};

TEST(OwnerBoundCallbacksTest, ClickListenerOfADestroyedComponentIsNeverCalled) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
    ButtonScene scene;
    scene.click();
    // One counted click first shows that the listener was wired; without it the checks below could
    // pass on a button that never worked.
    ASSERT_EQ(scene.counter->clicks, 1);

    LogCapture log;
    ClickCounter* counter = scene.counter.get();
    if (immediate) destroyImmediate(*counter);
    else destroy(*counter);
    // Gives destroy() a frame to take effect before the next clicks.
    scene.player->step();
    scene.click();
    scene.click();
    EXPECT_FALSE(scene.counter);
    // The listener has to be gone from the event, not just skipped when it fires.
    EXPECT_EQ(scene.button->onClick.listenerCount(), 0u);
    EXPECT_EQ(log.count(LogType::Exception) + log.count(LogType::Error), 0);
  }
}

TEST(OwnerBoundCallbacksTest, ListenerThatDestroysTheNextListenersOwnerStopsIt) {
  ButtonScene scene;
  Ref<Node> other = &scene.player->find("Canvas")->addChild("other");
  // Its button is left unset, so the lambda added below is the one listener this component owns.
  Ref<ClickCounter> second = &other->addComponent<ClickCounter>();
  bool firstRan = false;
  int secondRan = 0;
  // Listeners run in the order they were added, so this one destroys the node that holds the
  // second owner while the same click is still being handed out. The next listener must be passed
  // over in that very round.
  scene.button->onClick.addListener(*scene.counter, [&] {
    firstRan = true;
    destroy(*other);
  });
  scene.button->onClick.addListener(*second, [&] { ++secondRan; });
  scene.click();
  EXPECT_TRUE(firstRan);
  EXPECT_EQ(secondRan, 0);
  EXPECT_FALSE(other);
}

// A component that chains a tween whose completion touches another node.
class Chainer : public ComponentOf<Chainer> {
 public:
  Ref<RectTransform> target;
  Ref<Node> touched;
  void go() {
    // Two lifetimes count here: the target the tween works on and *this, the owner of the
    // completion. The loss of either must keep the lambda from running.
    tween::scale(*target, {2, 2, 2}, 0.5f).onComplete(*this, [this] { touched->setActive(false); });
  }
};

TEST(OwnerBoundCallbacksTest, TweenCompletionDoesNotRunOnceItsOwnerOrTargetIsGone) {
  enum class Gone { Nothing, Owner, Target };
  for (Gone gone : {Gone::Nothing, Gone::Owner, Gone::Target}) {
    SCOPED_TRACE(static_cast<int>(gone));
    Ref<Chainer> chainer;
    Ref<Node> target;
    Ref<Node> touched;
    auto player = playScene([&](Scene& scene) {
      Node& root = scene.createRoot("root");
      target = &root.addChild("target");
      chainer = &root.addChild("chainer").addComponent<Chainer>();
      chainer->target = &target->rect();
      touched = &root.addChild("touched");
      chainer->touched = touched;
    });
    player->step();
    chainer->go();
    // 0.2 s into a 0.5 s tween, the destroy falls while it is still running; the further 1 s goes
    // well past its end, so a completion that survived would show.
    player->stepSeconds(0.2);
    if (gone == Gone::Owner) destroy(chainer->node());
    if (gone == Gone::Target) destroy(*target);
    LogCapture log;
    player->stepSeconds(1);
    EXPECT_EQ(touched->activeSelf(), gone != Gone::Nothing);  // the completion turns it off
    EXPECT_EQ(log.count(LogType::Exception), 0);
  }
}

TEST(OwnerBoundCallbacksTest, DestroyingTheCanvasLeavesNothingDangling) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
    Ref<Node> canvasNode;
    auto player = playScene([&](Scene& scene) {
      Node& canvas = scene.createRoot("Canvas");
      canvas.addComponent<Canvas>();
      canvasNode = &canvas;
      Node& image = canvas.addChild("image");
      image.rect().stretch();
      image.addComponent<Image>();
      image.addComponent<Button>();
    });
    player->step();
    Canvas* canvas = canvasNode->getComponent<Canvas>();
    // Only the component goes. The node stays with its image and button below it, so the pointer
    // calls that follow work on a tree that has lost its canvas. The raw canvas pointer must not
    // be used past this point.
    if (immediate) destroyImmediate(*canvas);
    else destroy(*canvas);
    // The rect no longer follows the screen, and picking and drawing go on.
    LogCapture log;
    player->press({540, 960});
    player->move({100, 100});
    player->release();
    player->stepFrames(3);
    EXPECT_EQ(canvasNode->getComponent<Canvas>(), nullptr);
    EXPECT_EQ(log.count(LogType::Exception), 0);
    // No step lies between this destroy and the tap, so picking meets a tree whose root has just
    // been given up.
    destroy(*canvasNode);
    player->tap(Vec2{540, 960});
  }
}

TEST(OwnerBoundCallbacksTest, DestroyImmediateComponentRunsItsHooksAtOnceAndLeavesTheNode) {
  struct Hooks : ComponentOf<Hooks> {
    std::vector<std::string>* calls = nullptr;
    void onDisable() override { calls->push_back("onDisable"); }
    void onDestroy() override { calls->push_back("onDestroy"); }
  };
  std::vector<std::string> calls;
  Ref<Node> node;
  auto player = playScene([&](Scene& scene) { node = &scene.createRoot("node"); });
  Hooks& hooks = node->addComponent<Hooks>();
  hooks.calls = &calls;
  Ref<Hooks> handle(&hooks);
  // No frame has been stepped since the component was added, so the calls checked next come from
  // within destroyImmediate() itself.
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
  // A node must keep its rect transform, so the call is refused and logged.
  destroyImmediate(detached->rect());
  EXPECT_TRUE(log.contains("rect transform cannot be destroyed"));
}

}  // namespace
