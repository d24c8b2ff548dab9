// A tween's completion belongs to an owner: once the owner or the tween's
// target is gone it never runs, and what it throws is named by its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "support/core/LogCapture.h"
#include "support/core/SceneFixture.h"
#include "tween/Tweens.h"

using namespace engine;
using testing_support::driveScene;
using testing_support::LogCapture;

namespace {

// A component that chains a tween whose completion touches another node.
class Chainer : public ComponentOf<Chainer> {
 public:
  Ref<RectTransform> target;
  Ref<Node> touched;
  void go() {
    // Passing *this as the owner ties the completion to this component. The lambda reads touched
    // through this, so it must not run once the component is gone.
    tween::scale(*target, {2, 2, 2}, 0.5f).onComplete(*this, [this] { touched->setActive(false); });
  }
};

TEST(OwnerBoundCompletionTest, DoesNotRunOnceItsOwnerOrTargetIsGone) {
  // Nothing is the control: it shows that the completion does run when both are alive, so the
  // other two cases can't pass merely because it never fires.
  enum class Gone { Nothing, Owner, Target };
  for (Gone gone : {Gone::Nothing, Gone::Owner, Gone::Target}) {
    SCOPED_TRACE(static_cast<int>(gone));
    Ref<Chainer> chainer;
    Ref<Node> target;
    Ref<Node> touched;
    auto player = driveScene([&](Scene& scene) {
      Node& root = scene.createRoot("root");
      target = &root.addChild("target");
      chainer = &root.addChild("chainer").addComponent<Chainer>();
      chainer->target = &target->rect();
      touched = &root.addChild("touched");
      chainer->touched = touched;
    });
    player->step();
    chainer->go();
    // 0.2 s into a 0.5 s tween, so the destroy below hits it midway.
    player->stepSeconds(0.2);
    // touched is a sibling of both nodes, so it outlives either destroy and can be asked in all
    // three cases.
    if (gone == Gone::Owner) destroy(chainer->node());
    if (gone == Gone::Target) destroy(*target);
    LogCapture log;
    // Runs well past the 0.5 s end, when the completion would be due.
    player->stepSeconds(1);
    EXPECT_EQ(touched->activeSelf(), gone != Gone::Nothing);  // the completion turns it off
    EXPECT_EQ(log.count(LogType::Exception), 0);
  }
}

class Thrower : public ComponentOf<Thrower> {
 public:
  void start() override {
    tween::scale(rect(), {2, 2, 2}, 0.1f).onComplete(*this, [] {
      throw std::runtime_error("done badly");
    });
  }
};

TEST(OwnerBoundCompletionTest, WhatItThrowsIsLoggedUnderItsOwnersTypeAndTheFrameGoesOn) {
  // Made before the player, so it is already listening when the component starts.
  LogCapture log;
  auto player =
      driveScene([](Scene& scene) { scene.createRoot("thrower").addComponent<Thrower>(); });
  player->stepSeconds(0.2);
  // An ASSERT, because the iterator found below is dereferenced and must not be the end.
  ASSERT_EQ(log.count(LogType::Exception), 1);
  const auto line = std::find_if(log.lines.begin(), log.lines.end(),
                                 [](const auto& l) { return l.type == LogType::Exception; });
  EXPECT_NE(line->message.find("done badly"), std::string::npos) << line->message;
  // The trace names the owner's type, then the node's name, "thrower".
  EXPECT_NE(line->stackTrace.find("Thrower.tween completion at thrower"), std::string::npos)
      << line->stackTrace;
  // One more frame after the throw: an exception that left the frame loop would fail the test.
  player->step();
}

}  // namespace
