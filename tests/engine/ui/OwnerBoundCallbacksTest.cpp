// What happens when the object a callback belongs to is destroyed while
// something else still points at it: the callback must never run.
#include <gtest/gtest.h>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/core/LogCapture.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

// Subscribes to a button and counts its clicks; the listener captures `this`.
class ClickCounter : public ComponentOf<ClickCounter> {
 public:
  // Read once, in start(), so it has to be assigned before start() runs; left empty, the component
  // subscribes to nothing.
  Ref<Button> button;
  int clicks = 0;
  void start() override {
    // The component is passed as the listener's owner; that link is what lets the button drop the
    // lambda before its captured pointer goes stale.
    if (button) button->onClick.addListener(*this, [this] { ++clicks; });
  }
};

struct ButtonScene {
  std::unique_ptr<FrameDriver> player;
  Ref<Button> button;
  Ref<ClickCounter> counter;

  ButtonScene() {
    player = driveScene([this](Scene& scene) {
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
  // The button is 400 units square around the screen's centre, so this point hits it on a 1080 x
  // 1920 screen.
  void click() { player->tap(Vec2{540, 960}); }
};

TEST(OwnerBoundCallbacksTest, ClickListenerOfADestroyedComponentIsNeverCalled) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
    ButtonScene scene;
    scene.click();
    // Proves that the listener was connected; without it a count of zero calls later would show
    // nothing.
    ASSERT_EQ(scene.counter->clicks, 1);

    LogCapture log;
    ClickCounter* counter = scene.counter.get();
    if (immediate) destroyImmediate(*counter);
    else destroy(*counter);
    // A plain destroy() gets a frame to finish in before the clicks that must not reach the
    // listener.
    scene.player->step();
    scene.click();
    scene.click();
    EXPECT_FALSE(scene.counter);
    // The subscription itself must be gone, not merely skipped when the button is clicked.
    EXPECT_EQ(scene.button->onClick.listenerCount(), 0u);
    EXPECT_EQ(log.count(LogType::Exception) + log.count(LogType::Error), 0);
  }
}

TEST(OwnerBoundCallbacksTest, ListenerThatDestroysTheNextListenersOwnerStopsIt) {
  ButtonScene scene;
  Ref<Node> other = &scene.player->find("Canvas")->addChild("other");
  // This counter's own button stays unset, so its start() adds no listener and the lambda below is
  // its only one.
  Ref<ClickCounter> second = &other->addComponent<ClickCounter>();
  bool firstRan = false;
  int secondRan = 0;
  // Must be added before the second listener: the test needs the destruction to happen in the
  // middle of one click, with the second still waiting its turn.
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

TEST(OwnerBoundCallbacksTest, DestroyingTheCanvasLeavesNothingDangling) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
    Ref<Node> canvasNode;
    auto player = driveScene([&](Scene& scene) {
      Node& canvas = scene.createRoot("Canvas");
      canvas.addComponent<Canvas>();
      canvasNode = &canvas;
      Node& image = canvas.addChild("image");
      image.rect().stretch();
      image.addComponent<Image>();
      image.addComponent<Button>();
    });
    player->step();
    // Only the component is destroyed here; its node, the image and the button live on without a
    // canvas above them.
    Canvas* canvas = canvasNode->getComponent<Canvas>();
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
    // Now the node goes too, with its children, and the tap has to cope with the button it would
    // have hit being gone.
    destroy(*canvasNode);
    player->tap(Vec2{540, 960});
  }
}

}  // namespace
