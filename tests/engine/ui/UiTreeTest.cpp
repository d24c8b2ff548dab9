/*
 * Checks the cached list of drawn graphics that UiTree keeps for a runtime. The main test makes
 * one change at a time to a newly built scene and compares items() with a list from drawList(),
 * while generation() tells whether the cache was rebuilt. The others check that an unchanged tree
 * keeps its list, and that a graphic moving beneath a still pointer is entered and left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiTree.h"
#include "support/core/SceneFixture.h"

using namespace engine;

namespace {

// A canvas with a panel (carrying a canvas group) holding two images, a third
// image beside it and an empty leaf.
class UiTreeTest : public ::testing::Test {
 public:
  // Also called by hand to start over within a test. The builder assigns the node pointers anew,
  // so none is left pointing into the scene of the player being replaced.
  void SetUp() override {
    player = testing_support::driveScene([this](Scene& scene) {
      canvas = &scene.createRoot("Canvas");
      canvas->addComponent<Canvas>();
      panel = &canvas->addChild("panel");
      panel->rect().place({0.5f, 0.5f}, {0, 0}, {600, 600});
      group = &panel->addComponent<CanvasGroup>();
      left = &image(*panel, "left", {-100, 0});
      right = &image(*panel, "right", {100, 0});
      beside = &image(*canvas, "beside", {400, -600});
      leaf = &canvas->addChild("leaf");
    });
    player->step();
  }

  Node& image(Node& parent, const std::string& name, Vec2 at) {
    Node& node = parent.addChild(name);
    node.rect().place({0.5f, 0.5f}, at, {150, 150});
    node.addComponent<Image>();
    return node;
  }

  // Looked up on each call because SetUp() replaces the player; a reference kept across it would
  // belong to the old runtime.
  UiTree& tree() { return UiTree::of(player->runtime()); }

  std::unique_ptr<FrameDriver> player;
  Node* canvas = nullptr;
  Node* panel = nullptr;
  CanvasGroup* group = nullptr;
  Node* left = nullptr;
  Node* right = nullptr;
  Node* beside = nullptr;
  Node* leaf = nullptr;
};

// The cached list against one built afresh: the same graphics, places and alphas.
void expectSameAsFresh(UiTree& tree, const Runtime& runtime) {
  const std::vector<UiTree::Item> fresh = UiTree::drawList(runtime);
  const std::vector<UiTree::Item>& cached = tree.items();
  // Has to stop the helper on a mismatch, since the loop indexes both lists by the fresh one's
  // size.
  ASSERT_EQ(cached.size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); ++i) {
    SCOPED_TRACE(fresh[i].graphic->name());
    EXPECT_EQ(cached[i].graphic, fresh[i].graphic);
    // Compared exactly, without a tolerance: a cached place must be the very value that a fresh
    // build gives.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cached[i].corners[c], fresh[i].corners[c]);
    EXPECT_EQ(cached[i].alpha, fresh[i].alpha);
    EXPECT_EQ(cached[i].raycastsAllowed, fresh[i].raycastsAllowed);
  }
}

struct Change {
  const char* what;
  // Takes the fixture as an argument because the scene is rebuilt before each change; nodes must
  // be reached through its current pointers.
  std::function<void(UiTreeTest&)> apply;
};

TEST_F(UiTreeTest, EveryChangeToWhatTheListIsBuiltFromIsSeen) {
  const Change changes[] = {
      {"a field assigned", [](UiTreeTest& t) { t.left->rect().anchoredPosition.x += 30; }},
      {"the parent scaled",
       [](UiTreeTest& t) {
         t.panel->rect().localScale = {0.5f, 0.5f, 1};
       }},
      {"the parent turned", [](UiTreeTest& t) { t.panel->rect().localEulerAngles.z = 30; }},
      {"the parent resized",
       [](UiTreeTest& t) {
         t.panel->rect().sizeDelta = {200, 900};
       }},
      {"a pivot moved",
       [](UiTreeTest& t) {
         t.right->rect().pivot = {0, 0};
       }},
      {"anchors moved",
       [](UiTreeTest& t) {
         t.left->rect().anchorMin = t.left->rect().anchorMax = {0, 1};
       }},
      {"a group faded", [](UiTreeTest& t) { t.group->alpha = 0.25f; }},
      {"a group stops raycasts", [](UiTreeTest& t) { t.group->blocksRaycasts = false; }},
      {"a group disabled", [](UiTreeTest& t) { t.group->setEnabled(false); }},
      {"a node deactivated", [](UiTreeTest& t) { t.right->setActive(false); }},
      {"an image disabled",
       [](UiTreeTest& t) { t.left->getComponent<Image>()->setEnabled(false); }},
      {"an image destroyed", [](UiTreeTest& t) { destroy(*t.left->getComponent<Image>()); }},
      {"a node destroyed", [](UiTreeTest& t) { destroy(*t.panel); }},
      {"siblings reordered", [](UiTreeTest& t) { t.right->setSiblingIndex(0); }},
      {"a node moved", [](UiTreeTest& t) { t.right->setParent(*t.canvas); }},
      {"an image on a leaf", [](UiTreeTest& t) { t.leaf->addComponent<Image>(); }},
      {"a child added", [](UiTreeTest& t) { t.beside->addChild("new").addComponent<Image>(); }},
      {"the screen resized", [](UiTreeTest& t) { t.player->runtime().setScreenSize(540, 1200); }},
      {"the canvas rescaled",
       [](UiTreeTest& t) {
         t.canvas->getComponent<Canvas>()->referenceResolution = {540, 960};
       }},
      {"a canvas put on top",
       [](UiTreeTest& t) {
         Node& overlay = t.player->runtime().scene()->createRoot("overlay");
         overlay.addComponent<Canvas>().sortingOrder = -1;
         overlay.addChild("cover").addComponent<Image>();
         t.player->step();
         // Brings the cache up to date with the overlay still at the back, so that the new sorting
         // order is the one change left to notice. For this case the comparison with the fresh
         // list is the telling check, as the generation was noted before the overlay existed.
         t.tree().items();
         overlay.getComponent<Canvas>()->sortingOrder = 5;
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    SetUp();
    // Builds the list first, so the generation noted next belongs to a finished list and not to
    // one still waiting for its first build.
    tree().items();
    const uint64_t before = tree().generation();
    change.apply(*this);
    // Asks for items(), which has to take up the change, before the generation is read again. No
    // frame is run in between, so the cache may not rely on the next step to notice.
    expectSameAsFresh(tree(), player->runtime());
    EXPECT_NE(tree().generation(), before) << "the list was built again";
  }
}

TEST_F(UiTreeTest, AnUnchangedTreeKeepsItsListFrameAfterFrame) {
  // Lets whatever the setup left pending settle before the generation is noted.
  player->step();
  const uint64_t built = tree().generation();
  player->stepFrames(10);
  tree().items();
  EXPECT_EQ(tree().generation(), built);
  // Writing a field is not itself a change: only a different value may cause a rebuild.
  left->rect().anchoredPosition = left->rect().anchoredPosition;  // the same value again
  // The three are left, right and beside; the panel and the leaf carry no graphic.
  EXPECT_EQ(tree().items().size(), 3u);
  EXPECT_EQ(tree().generation(), built);
}

// Notes the enters and exits of its node.
class Hover : public ComponentOf<Hover>, public PointerEnterHandler, public PointerExitHandler {
 public:
  void onPointerEnter(const PointerEventData&) override { ++enters; }
  void onPointerExit(const PointerEventData&) override { ++exits; }
  int enters = 0, exits = 0;
};

TEST_F(UiTreeTest, AnImageMovingUnderAStillPointerIsEnteredAndLeft) {
  Hover& hover = beside->addComponent<Hover>();
  player->move({100, 100});
  EXPECT_EQ(hover.enters, 0);
  // Straight onto the pointer: no input at all, only the rect's field changes.
  beside->rect().anchorMin = beside->rect().anchorMax = {0, 0};
  // With its 150 unit size the image now covers 25 to 175 on both axes, around the pointer at
  // (100, 100).
  beside->rect().anchoredPosition = {100, 100};
  player->step();
  EXPECT_EQ(hover.enters, 1);
  player->stepFrames(5);
  EXPECT_EQ(hover.enters, 1) << "entered once, not each frame";
  // Now spans 625 to 775 across, so the pointer is outside it although it never moved.
  beside->rect().anchoredPosition = {700, 100};
  player->step();
  EXPECT_EQ(hover.exits, 1);
}

}  // namespace
