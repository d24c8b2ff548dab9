/*
 * Checks how a rect transform's anchors, pivot, position, size, scale and rotation turn into
 * screen coordinates, and how local values are worked back when a world value is set or a node
 * changes parent. The fixture builds a scene whose root covers the screen, and the tests hang
 * panels below it. They write the fields and read the results with no frame stepped in between, so
 * world values have to follow the fields at once. Screen y grows upwards, and angles are in
 * degrees, counter-clockwise about z.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/ScreenRoot.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;

namespace {

using Corners = std::array<Vec2, 4>;  // lower-left, upper-left, upper-right, lower-right

void expectCorners(const RectTransform& rect, const Corners& expected) {
  const auto corners = rect.worldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << "corner " << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << "corner " << i;
  }
}

// The UI's canvas as the rect transform knows it: a root that covers the
// screen at a scale.
class Screen : public ComponentOf<Screen, ScreenRoot> {
 public:
  float scale = 1;
  float scaleFactor() const override { return scale; }
};

// The scene owns the canvas node, so the raw pointer is good only while the player lives.
struct CanvasFixture {
  std::unique_ptr<FrameDriver> player;
  Node* canvas = nullptr;
  explicit CanvasFixture(int width = 1080, int height = 1920, float scale = 1) {
    PlayerOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    player = driveScene(
        [this, scale](Scene& scene) {
          canvas = &scene.createRoot("Canvas");
          canvas->addComponent<Screen>().scale = scale;
        },
        options);
  }
  // Adds a new node at each call, so a test keeps the reference it gets. Tests that set no anchors
  // rely on the panel starting at the middle of the screen.
  RectTransform& panel() { return canvas->addChild("panel").rect(); }
};

TEST(RectTransformTest, WorldCornersFollowAnchorsPivotScaleAndRotation) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec3 scale, rotation;
    Corners expected;
  };
  // On a 1080 by 1920 screen, anchors from 0.25 to 0.75 span x = 270 to 810. With the pivot (1, 0)
  // at (540, 960), a 200 by 100 box at scale 0.5 reaches 100 to the left and 50 up, so to (440,
  // 1010). A quarter turn about z takes the lower-left offset (-100, -50) to (50, -100), which
  // puts that corner at (590, 860); the corners keep their order and turn with the box.
  const Case cases[] = {
      {"lower-left anchor and pivot",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 200},
       {300, 400},
       {1, 1, 1},
       {},
       {{{100, 200}, {100, 600}, {400, 600}, {400, 200}}}},
      {"stretched anchors",
       {0.25f, 0.5f},
       {0.75f, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {1, 1, 1},
       {},
       {{{270, 960}, {270, 1920}, {810, 1920}, {810, 960}}}},
      {"scale 0.5 about a right-hand pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {1, 0},
       {0, 0},
       {200, 100},
       {0.5f, 0.5f, 1},
       {},
       {{{440, 960}, {440, 1010}, {540, 1010}, {540, 960}}}},
      {"quarter turn about y is edge-on",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {1, 1, 1},
       {0, 90, 0},
       {{{540, 910}, {540, 1010}, {540, 1010}, {540, 910}}}},
      {"quarter turn about z",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {1, 1, 1},
       {0, 0, 90},
       {{{590, 860}, {490, 860}, {490, 1060}, {590, 1060}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFixture f;
    RectTransform& rect = f.panel();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.position;
    rect.sizeDelta = c.size;
    rect.localScale = c.scale;
    rect.localEulerAngles = c.rotation;
    expectCorners(rect, c.expected);
  }
}

TEST(RectTransformTest, TheScreenRootCoversTheScreenInUnitsOfItsScale) {
  // At 0.5 pixels a unit, 540 by 960 pixels make 1080 by 1920 units: corners come in pixels,
  // size() in units.
  CanvasFixture f(540, 960, 0.5f);
  RectTransform& rect = f.panel();
  rect.stretch();
  expectCorners(rect, {{{0, 0}, {0, 960}, {540, 960}, {540, 0}}});
  EXPECT_FLOAT_EQ(rect.size().x, 1080);
}

TEST(RectTransformTest, ChildOfARotatedParentTurnsWithIt) {
  CanvasFixture f;
  RectTransform& parent = f.panel();
  parent.localEulerAngles = {0, 0, 90};
  RectTransform& child = parent.node().addChild("child").rect();
  // The parent's quarter turn takes (100, 0) to (0, 100), so from its pivot at (540, 960) the
  // child lands on (540, 1060).
  child.anchoredPosition = {100, 0};
  child.sizeDelta = {0, 0};
  const Vec3 world = child.worldPosition();
  EXPECT_NEAR(world.x, 540, 1e-3);
  EXPECT_NEAR(world.y, 1060, 1e-3);
}

TEST(RectTransformTest, ReparentKeepingWorldKeepsPositionRotationAndScale) {
  CanvasFixture f;
  RectTransform& parent = f.panel();
  parent.anchoredPosition = {-200, 300};
  // x and y share one scale, so the turned child is not sheared, and a plain rotation and scale
  // can give the same shape directly under the canvas.
  parent.localScale = {2, 2, 1};
  parent.localEulerAngles = {0, 0, 30};
  RectTransform& child = parent.node().addChild("child").rect();
  child.anchoredPosition = {50, 20};
  child.localEulerAngles = {0, 0, 15};
  const auto before = child.worldCorners();

  // With true the child takes over what its parent gave it: 30 + 15 = 45 degrees, and a scale of 2
  // * 1 = 2.
  child.node().setParent(*f.canvas, true);
  const auto after = child.worldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-2);
    EXPECT_NEAR(after[i].y, before[i].y, 1e-2);
  }
  EXPECT_NEAR(child.localEulerAngles.z, 45, 1e-3);
  EXPECT_NEAR(child.localScale.x, 2, 1e-4);
}

TEST(RectTransformTest, WorldRotationSetterAccountsForTheParent) {
  CanvasFixture f;
  RectTransform& parent = f.panel();
  parent.localEulerAngles = {0, 0, 40};
  RectTransform& child = parent.node().addChild("child").rect();
  child.setWorldEulerAngles({0, 0, 100});
  // The setter stores what is left after the parent's turn: 100 - 40 = 60.
  EXPECT_NEAR(child.localEulerAngles.z, 60, 1e-3);
  EXPECT_NEAR(child.worldEulerAngles().z, 100, 1e-3);
}

TEST(RectTransformTest, ContainsOnlyPointsInsideTheDrawnShape) {
  CanvasFixture f;
  RectTransform& rect = f.panel();
  rect.sizeDelta = {200, 100};
  rect.localEulerAngles = {0, 0, 45};
  EXPECT_TRUE(rect.containsScreenPoint({540, 960}));
  // Turned back by 45 degrees, the offset (40, 40) becomes about (56.6, 0), within the half size
  // of 100 by 50.
  EXPECT_TRUE(rect.containsScreenPoint({580, 1000}));
  // The offset (95, -5) turns back to about (63.6, -70.7), and 70.7 is past the half height of 50.
  EXPECT_FALSE(rect.containsScreenPoint({635, 955}));  // inside the unrotated box only
  // Mirrored, its corners go round the other way.
  rect.localScale = {-1, 1, 1};
  EXPECT_TRUE(rect.containsScreenPoint({580, 1000}));
  EXPECT_FALSE(rect.containsScreenPoint({635, 955}));
  rect.localScale = {1, 1, 1};
  rect.localEulerAngles = {0, 90, 0};
  // Edge-on the shape has no area, so even its centre is outside.
  EXPECT_FALSE(rect.containsScreenPoint({540, 960}));
}

}  // namespace
