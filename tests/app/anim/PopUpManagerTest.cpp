/*
 * Drives a PopUpManager through a headless player, frame by frame, and checks which nodes are
 * active and how far the backdrop has scaled or a content has moved. A show or hide starts a
 * sequence that needs frames to go on: a short wait, then the backdrop's pop or the content's
 * slide, then one more frame in which the manager goes idle. Tests therefore step exact frame
 * counts to catch the edges, or call the settle helpers where the steps between don't matter.
 * Setup itself is tested on bare nodes, without a player.
 */
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "app/anim/PopUpManager.h"
#include "support/core/LogCapture.h"

namespace anim_test {
namespace {

using Lumovara::BounceAnimation;
using Lumovara::CanvasAnimation;
using Lumovara::PopUpManager;
using Lumovara::SlideAnimation;
using Mode = PopUpManager::PopUpContent::Mode;

// A manager over the canvas with three contents: 0 "dialog" pops in with the
// backdrop it sits in, 1 "sheet" (no facade in the scene) slides in from the
// left, and 2 "card", whose facade exists before the manager is created, slides
// in from the top to its resting place off centre.
class PopUpManagerTest : public PanelRig {
 protected:
  // The order matters: setup makes the "PopUp" backdrop that the dialog is placed in, and
  // setContent comes last because it takes pointers to nodes that must already exist.
  void SetUp() override {
    play([](engine::Node& canvas) {
      engine::Node& card = panel(canvas, "card", {500, 300}, {200, 300});
      card.addComponent<CanvasAnimation>();
      engine::Node& managerNode = canvas.addChild("popUpManager");
      managerNode.rect().stretch();
      auto& manager = managerNode.addComponent<PopUpManager>();
      manager.setup();
      engine::Node& dialog = panel(*managerNode.find("PopUp"), "dialog", {700, 500});
      engine::Node& sheet = panel(managerNode, "sheet", {800, 600});
      // A length the manager must overrule: the sliding test expects 1 second here, not 3.
      sheet.addComponent<SlideAnimation>().duration = 3;
      manager.setContent(
          {{&dialog, Mode::BOUNCE}, {&sheet, Mode::SLIDE_LEFT}, {&card, Mode::SLIDE_UP}});
    });
    frames(1);  // the manager starts and hides
  }
  PopUpManager& manager() const { return component<PopUpManager>("Canvas/popUpManager"); }
  engine::Node& managerNode() const { return node("Canvas/popUpManager"); }
  engine::Node& backdrop() const { return node("Canvas/popUpManager/PopUp"); }
  engine::Node& dialog() const { return node("Canvas/popUpManager/PopUp/dialog"); }
  engine::Node& sheet() const { return node("Canvas/popUpManager/sheet"); }
  engine::Node& card() const { return node("Canvas/card"); }
  float backdropScale() const { return backdrop().rect().localScale.x; }
  // Show and hide both wait 0.1 second, 6 frames at 60 fps, before the first visible change, so
  // the exact counts below start with this.
  int settle() const { return framesIn(0.1); }

  // Shows content ID and plays until the manager is idle.
  void showAndSettle(int id) {
    manager().show(id);
    // IsBusy is read before each step, so a call the manager ignores costs no frames. The cap of
    // 10 seconds, 600 frames at 60 fps, keeps a manager that stays busy from hanging the test.
    for (int i = 0; i < 10 * fps() && manager().IsBusy(); ++i) player->step();
  }
  void hideAndSettle() {
    manager().hide();
    for (int i = 0; i < 10 * fps() && manager().IsBusy(); ++i) player->step();
  }
};

TEST_F(PopUpManagerTest, StartsHiddenWithEveryContentAndTheBackdropOff) {
  EXPECT_FALSE(managerNode().activeSelf());
  EXPECT_FALSE(manager().isShowing());
  for (engine::Node* part : {&dialog(), &sheet(), &card(), &backdrop()})
    EXPECT_FALSE(part->activeSelf()) << part->name();
}

TEST_F(PopUpManagerTest, ABouncingContentComesInWithItsBackdrop) {
  manager().show(0);
  EXPECT_TRUE(manager().isShowing());
  EXPECT_TRUE(manager().IsBusy());
  frames(settle() - 1);
  EXPECT_FALSE(dialog().activeSelf());
  EXPECT_FALSE(backdrop().activeSelf()) << "no dimmer, whole, before the first pop";
  frames(1);
  EXPECT_TRUE(dialog().activeSelf());
  EXPECT_TRUE(backdrop().activeSelf());
  EXPECT_EQ(backdropScale(), 0);
  EXPECT_EQ(alphaOf(backdrop()), 1);
  // 90 frames at 60 fps, stepped as 45 and 45. Taking the second part as the remainder keeps the
  // sum right for an odd count too.
  const int bounce = framesIn(1.5);
  frames(bounce / 2);
  EXPECT_NEAR(backdropScale(), tween::evaluate(tween::Ease::OutElastic, 0.5f), 1e-3f);
  frames(bounce - bounce / 2);
  EXPECT_EQ(backdropScale(), 1);
  EXPECT_TRUE(manager().IsBusy()) << "the bounce has just completed";
  frames(1);
  EXPECT_FALSE(manager().IsBusy());
}

TEST_F(PopUpManagerTest, HidingABouncingContentPopsTheBackdropOutThenHidesEverything) {
  showAndSettle(0);
  manager().hide();
  // The pop-out swells to 1.5 in 0.15 second, 9 frames, then shrinks to 0 in 0.35 second, 21
  // frames, so it lasts 30 frames after the wait.
  frames(settle() + framesIn(0.15));
  EXPECT_NEAR(backdropScale(), 1.5f, 1e-4f);
  frames(1 + framesIn(0.35) - 1);
  EXPECT_FALSE(backdrop().activeSelf());
  EXPECT_EQ(backdropScale(), 0);
  EXPECT_TRUE(manager().isShowing()) << "still hiding in the frame the backdrop goes";
  EXPECT_TRUE(manager().IsBusy());
  frames(1);
  EXPECT_FALSE(manager().isShowing());
  EXPECT_FALSE(manager().IsBusy());
  EXPECT_FALSE(dialog().activeSelf());
}

TEST_F(PopUpManagerTest, ASlidingContentSlidesInAndOutOverAWholeBackdrop) {
  auto& slide = *sheet().getComponent<SlideAnimation>();
  EXPECT_EQ(slide.duration, 1) << "the manager's own length for sliding contents";
  EXPECT_EQ(sheet().getComponent<CanvasAnimation>()->slideAnimation.get(), &slide);

  manager().show(1);
  frames(settle());
  // The start lies to the left by the screen's width plus the sheet's own, 1080 + 800 = 1880
  // units, so no part of the sheet shows yet.
  EXPECT_EQ(sheet().rect().anchoredPosition, (engine::Vec2{-1080 - 800, 0}));
  EXPECT_TRUE(backdrop().activeSelf());
  frames(fps());
  EXPECT_EQ(sheet().rect().anchoredPosition, (engine::Vec2{0, 0}));
  EXPECT_TRUE(manager().IsBusy());
  frames(1);
  EXPECT_FALSE(manager().IsBusy());
  EXPECT_EQ(backdropScale(), 1);

  manager().hide();
  // Halfway through the one-second slide. An OutQuad ease has covered three quarters of the way by
  // then, about -1410 of -1880, so -500 leaves wide room.
  frames(settle() + fps() / 2);
  EXPECT_LT(sheet().rect().anchoredPosition.x, -500) << "leaving to the left";
  frames(fps() / 2);
  EXPECT_FALSE(sheet().activeSelf());
  EXPECT_TRUE(backdrop().activeSelf()) << "the backdrop goes after the content";
  frames(1);
  EXPECT_FALSE(backdrop().activeSelf());
  EXPECT_FALSE(manager().isShowing());
  EXPECT_FALSE(manager().IsBusy());
  EXPECT_EQ(backdropScale(), 1);
}

TEST_F(PopUpManagerTest, ASlideAddedBesideAnEarlierFacadeRestsWhereTheContentRests) {
  // The card gets its slide from setContent, after its facade was made, and that slide must take
  // (200, 300) as its rest rather than the centre.
  showAndSettle(2);
  EXPECT_EQ(card().rect().anchoredPosition, (engine::Vec2{200, 300}));
  EXPECT_EQ(alphaOf(card()), 1);
}

TEST_F(PopUpManagerTest, ASlidingContentAfterABouncingOneHasAWholeBackdrop) {
  showAndSettle(0);
  hideAndSettle();
  // The bouncing hide left the backdrop at scale 0, so the manager has to set it back to 1, or the
  // sheet would slide in with no visible backdrop.
  manager().show(1);
  frames(settle());
  EXPECT_EQ(backdropScale(), 1);
}

TEST_F(PopUpManagerTest, ABackdropFirstWokenByASlidingContentKeepsItsScale) {
  play([](engine::Node& canvas) {
    engine::Node& managerNode = canvas.addChild("popUpManager");
    managerNode.rect().stretch();
    auto& manager = managerNode.addComponent<PopUpManager>();
    manager.setup();
    // Switched off before the scene loads, the backdrop first wakes when the manager shows the
    // sheet. Waking that late must not leave it at another scale than 1.
    managerNode.find("PopUp")->setActive(false);
    engine::Node& sheet = panel(managerNode, "sheet", {800, 600});
    manager.setContent({{&sheet, Mode::SLIDE_DOWN}});
  });
  frames(1);
  showAndSettle(0);
  EXPECT_TRUE(backdrop().activeSelf());
  EXPECT_EQ(backdropScale(), 1);
}

TEST_F(PopUpManagerTest, CallsWhileBusyAreIgnored) {
  manager().show(0);
  frames(settle() + 10);
  manager().show(1);
  manager().hide();
  // Two seconds outlast the 80 frames the bounce still needs, so a call that was wrongly accepted
  // has time to show its effect.
  frames(2 * fps());
  EXPECT_FALSE(sheet().activeSelf());
  EXPECT_TRUE(dialog().activeSelf());
  EXPECT_TRUE(manager().isShowing());

  manager().hide();
  frames(settle() + 5);
  manager().show(1);  // while the hide runs: the hidden content stays the current one
  frames(fps());
  EXPECT_FALSE(manager().isShowing());
  EXPECT_FALSE(sheet().activeSelf());
  showAndSettle(0);
  EXPECT_TRUE(dialog().activeSelf());
}

TEST_F(PopUpManagerTest, AContentOutsideTheListOrAHideWhileHiddenDoesNothing) {
  testing_support::LogCapture log;
  // Ids run from 0 to 2, so 3 is one past the end and -1 just before the start.
  for (int id : {3, -1}) {
    manager().show(id);
    EXPECT_FALSE(manager().isShowing()) << id;
    EXPECT_FALSE(manager().IsBusy()) << id;
  }
  EXPECT_TRUE(log.contains("there is no content 3 to show (it has 3)"));
  EXPECT_EQ(log.count(engine::LogType::Warning), 2);

  log.lines.clear();
  manager().hide();
  frames(fps());
  EXPECT_FALSE(manager().isShowing());
  EXPECT_FALSE(manager().IsBusy());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PopUpManagerTest, AContentDestroyedBeforeItShowsIsReportedAndTheManagerGoesOn) {
  testing_support::LogCapture log;
  engine::destroy(sheet());
  frames(1);
  showAndSettle(1);
  EXPECT_TRUE(log.contains("content 1 has no object"));
  hideAndSettle();
  EXPECT_FALSE(manager().isShowing());
  showAndSettle(0);
  EXPECT_TRUE(dialog().activeSelf());
  EXPECT_EQ(log.count(engine::LogType::Exception) + log.count(engine::LogType::Error), 0);
}

TEST_F(PopUpManagerTest, AManagerSwitchedOffFromOutsideIsNoLongerBusy) {
  manager().show(0);
  frames(settle() + 10);
  // This cuts the bounce off midway. A busy flag left set would make the manager ignore the next
  // show.
  managerNode().setActive(false);
  EXPECT_FALSE(manager().IsBusy());
  showAndSettle(0);
  EXPECT_TRUE(dialog().activeSelf());
  EXPECT_FALSE(manager().IsBusy());
}

TEST(PopUpManagerSetupTest, SetupMakesOneBackdropAndStretchesTheManager) {
  auto root = engine::Node::create("root");
  engine::Node& managerNode = root->addChild("popUpManager");
  managerNode.rect().place({0.5f, 0.5f}, {30, 40}, {100, 120});
  auto& manager = managerNode.addComponent<PopUpManager>();
  manager.setup();
  // The manager is already stretched by now, so a second call that copied its size again would
  // lose the 100 x 120, and one that didn't look for an existing child would add another backdrop.
  manager.setup();

  ASSERT_EQ(managerNode.childCount(), 1u);
  engine::Node& backdrop = managerNode.child(0);
  EXPECT_EQ(backdrop.name(), "PopUp");
  auto* facade = backdrop.getComponent<CanvasAnimation>();
  ASSERT_NE(facade, nullptr);
  EXPECT_TRUE(facade->disableTransparent);
  ASSERT_NE(backdrop.getComponent<BounceAnimation>(), nullptr);
  EXPECT_EQ(backdrop.getComponent<BounceAnimation>()->duration, 1.5f);
  EXPECT_NE(backdrop.getComponent<engine::CanvasGroup>(), nullptr);
  const engine::RectTransform& b = backdrop.rect();
  EXPECT_EQ(b.anchorMin, (engine::Vec2{0, 0}));
  EXPECT_EQ(b.anchorMax, (engine::Vec2{1, 1}));
  EXPECT_EQ(b.sizeDelta, (engine::Vec2{100, 120})) << "the manager's, before it was stretched";
  EXPECT_EQ(b.localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(b.localPosition(), (engine::Vec3{0, 0, 0}));

  const engine::RectTransform& m = managerNode.rect();
  EXPECT_EQ(m.anchorMin, (engine::Vec2{0, 0}));
  EXPECT_EQ(m.anchorMax, (engine::Vec2{1, 1}));
  // Five units past the parent on every side.
  const engine::Vec2 parent = root->rect().size();
  const auto r = m.rect();
  EXPECT_EQ(r.width, parent.x + 10);
  EXPECT_EQ(r.height, parent.y + 10);
  EXPECT_EQ(m.localPosition(), (engine::Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace anim_test
