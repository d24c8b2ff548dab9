/*
 * Sends pointer input through a FrameDriver to small scenes and checks which graphic is hit, which
 * handlers run and in what order. Listener and Revealer append to the shared g_events, so its
 * contents are the order of delivery; the fixture empties it before each test. Buttons are checked
 * by click counters and tints instead. Nodes are placed from the canvas's lower left, so their
 * coordinates can be compared directly with the pointer positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/core/SceneFixture.h"

using namespace engine;
using testing_support::driveScene;

namespace {

// Global because components in a scene have no way back to the fixture; a test that checks two
// phases clears it in between.
std::vector<std::string> g_events;

// Notes every pointer event its node receives.
class Listener : public ComponentOf<Listener>,
                 public PointerDownHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerUpHandler {
 public:
  void onPointerDown(const PointerEventData&) override { note("down"); }
  // "enter+" while the pointer is held there.
  void onPointerEnter(const PointerEventData& event) override {
    note(event.held ? "enter+" : "enter");
  }
  void onPointerExit(const PointerEventData&) override { note("exit"); }
  void onPointerUp(const PointerEventData&) override { note("up"); }

 private:
  void note(const char* what) { g_events.push_back(name() + " " + what); }
};

// Shows NEXT when the held pointer goes down on it or enters it, as a tracing
// receptor shows the one after it.
class Revealer : public ComponentOf<Revealer>,
                 public PointerDownHandler,
                 public PointerEnterHandler {
 public:
  Ref<Node> next;
  void onPointerDown(const PointerEventData& event) override { reach(event); }
  void onPointerEnter(const PointerEventData& event) override { reach(event); }

 private:
  // Logs before it activates the next node, so the log keeps the order of the chain. An enter that
  // comes before the press is not held and is passed over, which leaves one entry from the down
  // that follows.
  void reach(const PointerEventData& event) {
    if (!event.held) return;
    g_events.push_back(name() + " reached");
    if (next) next->setActive(true);
  }
};

class PointerEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    player = driveScene([this](Scene& scene) {
      canvas = &scene.createRoot("Canvas");
      canvas->addComponent<Canvas>();
    });
  }

  // Anchored to the lower left, so a centre of (500, 500) with the default size covers 400 to 600
  // on both axes.
  Node& image(const std::string& name, Vec2 centre, Vec2 size = {200, 200}) {
    Node& node = canvas->addChild(name);
    node.rect().place({0, 0}, centre, size);
    node.addComponent<Image>();
    return node;
  }

  Button& button(const std::string& name, Vec2 centre, int& clicks) {
    Node& node = image(name, centre);
    Button& b = node.addComponent<Button>();
    // The button owns its own listener, so the two go together. The counter is captured by
    // reference and must outlive the last input of the test.
    b.onClick.addListener(b, [&clicks] { ++clicks; });
    return b;
  }

  // An empty string means that nothing was hit, so nodes under test need names.
  std::string hitName(Vec2 point) {
    Graphic* hit = EventSystem::raycast(player->runtime(), point);
    return hit ? hit->name() : "";
  }

  std::unique_ptr<FrameDriver> player;
  Node* canvas = nullptr;
};

TEST_F(PointerEventsTest, RaycastPicksTheTopmostTargetOnActiveNodes) {
  image("bottom", {500, 500});
  Node& top = image("top", {550, 550});
  // The images cover 400 to 600 and 450 to 650, so (560, 560) lies in both and the later sibling
  // wins, while (420, 420) lies in the first alone.
  EXPECT_EQ(hitName({560, 560}), "top");
  EXPECT_EQ(hitName({420, 420}), "bottom");
  EXPECT_EQ(hitName({900, 900}), "");

  top.getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(hitName({560, 560}), "bottom");
  // Set back to true so that the group added next is the only thing that can let the ray through.
  top.getComponent<Image>()->raycastTarget = true;
  top.addComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(hitName({560, 560}), "bottom");
  top.setActive(false);
  EXPECT_EQ(hitName({560, 560}), "bottom");
}

TEST_F(PointerEventsTest, CanvasSortingOrderPutsACanvasOnTop) {
  image("underneath", {500, 500});
  // A second root canvas: between canvases the sorting order decides, so the same cover goes from
  // top to bottom when only that number changes.
  Node& overlay = player->runtime().scene()->createRoot("Overlay");
  overlay.addComponent<Canvas>().sortingOrder = 10;
  Node& cover = overlay.addChild("cover");
  cover.rect().place({0, 0}, {500, 500}, {100, 100});
  cover.addComponent<Image>();
  EXPECT_EQ(hitName({500, 500}), "cover");
  overlay.getComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(hitName({500, 500}), "underneath");
}

TEST_F(PointerEventsTest, DragAcrossThreeImagesEntersEachInTurn) {
  for (int i = 0; i < 3; ++i)
    image("cell" + std::to_string(i), {200.0f + 300 * i, 800}).addComponent<Listener>();
  // The cells span 100 to 300, 400 to 600 and 700 to 900. The drag starts at 50, outside them, so
  // even the first cell is entered with the pointer already down.
  player->drag({{50, 800}, {1000, 800}}, 1.0);
  std::vector<std::string> enters;
  for (auto& e : g_events)
    if (e.find("enter") != std::string::npos) enters.push_back(e);
  EXPECT_EQ(enters, (std::vector<std::string>{"cell0 enter+", "cell1 enter+", "cell2 enter+"}));
  EXPECT_EQ(g_events.front(), "cell0 enter+");
}

TEST_F(PointerEventsTest, UpGoesToThePressedNodeEvenAfterTheDragLeftIt) {
  image("start", {200, 800}).addComponent<Listener>();
  image("end", {800, 800}).addComponent<Listener>();
  player->drag({{200, 800}, {800, 800}}, 0.5);
  // The first enter has no plus because the pointer arrives before it counts as held. The up
  // belongs to the node that took the down, so "end" gets an enter but no up.
  EXPECT_EQ(g_events, (std::vector<std::string>{"start enter", "start down", "start exit",
                                                "end enter+", "start up"}));
}

TEST_F(PointerEventsTest, ClickNeedsDownAndUpOnTheSameInteractableButton) {
  int a = 0, b = 0;
  Button& first = button("first", {300, 300}, a);
  button("second", {700, 300}, b);

  player->tap(Vec2{300, 300});
  EXPECT_EQ(a, 1);

  // Down on the first and up on the second must click neither.
  player->drag({{300, 300}, {700, 300}}, 0.2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  first.interactable = false;
  player->tap(Vec2{300, 300});
  EXPECT_EQ(a, 1);

  first.interactable = true;
  // The button's own flag is true again, so only the group on its node can be what refuses the
  // click.
  first.node().addComponent<CanvasGroup>().interactable = false;
  player->tap(Vec2{300, 300});
  EXPECT_EQ(a, 1);
}

TEST_F(PointerEventsTest, ClickOnAChildGraphicReachesTheButton) {
  int clicks = 0;
  Button& b = button("withIcon", {500, 500}, clicks);
  Node& icon = b.node().addChild("icon");
  icon.rect().sizeDelta = {50, 50};
  icon.addComponent<Image>();
  // The icon covers the middle of the button and takes the hit, but has no handler of its own; the
  // click has to find its way up to the parent.
  EXPECT_EQ(hitName({500, 500}), "icon");
  EXPECT_TRUE(player->tap("Canvas/withIcon/icon"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, PressedButtonShowsItsPressedTint) {
  int clicks = 0;
  Button& b = button("tinted", {500, 500}, clicks);
  player->press({500, 500});
  EXPECT_EQ(b.image()->stateTint, b.pressedTint);
  player->release();
  EXPECT_EQ(b.image()->stateTint, Color::white());
  b.interactable = false;
  // The flag is a plain field, so a frame is run before the tint is read.
  player->step();
  EXPECT_EQ(b.image()->stateTint, b.disabledTint);
}

TEST_F(PointerEventsTest, APressAndReleaseWithinOneFrameIsATap) {
  int clicks = 0;
  button("quick", {300, 300}, clicks);
  image("spot", {700, 300}).addComponent<Listener>();
  for (const Vec2 at : {Vec2{300, 300}, Vec2{700, 300}}) {
    // Both events wait in the queue for one step; looking only at the pointer's state at the end
    // of the frame would miss the press altogether.
    player->queueInput({InputEvent::Kind::Press, at});
    player->queueInput({InputEvent::Kind::Release, at});
    player->step();
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"spot enter", "spot down", "spot up"}));
}

// However far the pointer goes between two frames, what lies on its way is
// entered and left in turn, while it is held; a hovering pointer jumps.
TEST_F(PointerEventsTest, AHeldPointerSweepsItsWayBetweenFrames) {
  for (int i = 0; i < 3; ++i)
    image("cell" + std::to_string(i), {200.0f + 300 * i, 800}).addComponent<Listener>();
  player->move({50, 800});
  player->move({1000, 800});
  // A hovering pointer is judged only where it lands, and both points lie outside the cells.
  EXPECT_TRUE(g_events.empty());

  player->press({50, 800});
  player->move({1000, 800});
  // One move spans 950 units and the three cells. Each exit comes before the next enter because
  // there are gaps of 100 between them.
  EXPECT_EQ(g_events, (std::vector<std::string>{"cell0 enter+", "cell0 exit", "cell1 enter+",
                                                "cell1 exit", "cell2 enter+", "cell2 exit"}));
  g_events.clear();
  // Several moves queued within one frame are taken in order.
  player->queueInput({InputEvent::Kind::Move, {500, 800}});
  // Starts where the move before it ended, inside cell1, which is why cell1 is entered only once.
  // The release adds no up, since the press at x 50 landed on no cell.
  player->queueInput({InputEvent::Kind::Move, {200, 800}});
  player->queueInput({InputEvent::Kind::Release, {200, 800}});
  player->step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"cell2 enter+", "cell2 exit", "cell1 enter+",
                                                "cell1 exit", "cell0 enter+"}));
}

TEST_F(PointerEventsTest, ASweepReachesWhatAHandlerShowsOnTheWay) {
  std::vector<Revealer*> chain;
  for (int i = 0; i < 4; ++i) {
    Node& cell = image("step" + std::to_string(i), {150.0f + 250 * i, 600});
    chain.push_back(&cell.addComponent<Revealer>());
    if (i > 0) {
      // Linked before it is hidden, so that only its predecessor's handler can bring it back.
      chain[i - 1]->next = &cell;
      cell.setActive(false);
    }
  }
  player->press({150, 600});
  // Crosses the whole chain in one move. Targets gathered before the move began would hold step0
  // alone, so the sweep must look again after each handler has run.
  player->move({1000, 600});
  EXPECT_EQ(g_events, (std::vector<std::string>{"step0 reached", "step1 reached", "step2 reached",
                                                "step3 reached"}));
}

TEST_F(PointerEventsTest, AnEllipseTakesThePointerOnlyInsideItsCurve) {
  Node& round = image("round", {500, 500});
  round.getComponent<Image>()->raycastShape = Graphic::RaycastShape::Ellipse;
  round.addComponent<Listener>();
  EXPECT_EQ(hitName({590, 500}), "round");
  EXPECT_EQ(hitName({500, 410}), "round");
  // The curve has a radius of 100: (590, 500) is 90 from the centre and inside, (590, 590) about
  // 127 away and outside, though still in the rect.
  EXPECT_EQ(hitName({590, 590}), "");  // in the rect's corner
  // A swipe across the corner only passes it by.
  player->press({560, 700});
  player->move({700, 560});
  EXPECT_TRUE(g_events.empty());
  // The way passes (500, 530), only 30 from the centre, and ends at x 300 beyond the curve, hence
  // both an enter and an exit.
  player->move({300, 500});
  EXPECT_EQ(g_events, (std::vector<std::string>{"round enter+", "round exit"}));
}

// Disabled is grey on grey, the button and everything on it, whatever its colours.
TEST_F(PointerEventsTest, ADisabledButtonGreysItselfAndItsLabel) {
  int clicks = 0;
  Button& b = button("greyed", {500, 500}, clicks);
  b.image()->color = Color::hex(0x2A9D8F);
  Text& label = b.node().addChild("label").addComponent<Text>();
  label.color = Color::white();
  player->step();
  EXPECT_EQ(b.image()->drawColor(), Color::hex(0x2A9D8F));
  b.interactable = false;
  player->step();
  // The casts give both pointers the one type that a braced list needs. Equal red, green and blue
  // is what makes a colour grey.
  for (const Graphic* graphic : {static_cast<Graphic*>(b.image()), static_cast<Graphic*>(&label)}) {
    const Color shown = graphic->drawColor();
    EXPECT_TRUE(graphic->stateGreyed);
    EXPECT_FLOAT_EQ(shown.r, shown.g);
    EXPECT_FLOAT_EQ(shown.g, shown.b);
  }
  EXPECT_GT(label.drawColor().r, b.image()->drawColor().r) << "the label stays lighter";
  b.interactable = true;
  player->step();
  EXPECT_FALSE(label.stateGreyed);
  // Greying must not lose the label's own colour, which has to come back once the button is
  // enabled.
  EXPECT_EQ(label.drawColor(), Color::white());
}

TEST_F(PointerEventsTest, GridLayoutPlacesCellsFromItsStartCorner) {
  Node& grid = canvas->addChild("grid");
  grid.rect().place({0, 0}, {500, 500}, {300, 200});
  GridLayout& layout = grid.addComponent<GridLayout>();
  layout.cellSize = {100, 100};
  layout.startCorner = GridLayout::Corner::UpperRight;
  for (int i = 0; i < 4; ++i) grid.addChild("cell" + std::to_string(i));
  // Called directly, after the children exist, so the positions can be read without running a
  // frame.
  layout.layout();
  EXPECT_EQ(layout.columnCount(), 3);
  auto centre = [&](int i) {
    // Corners 0 and 2 are opposite, so their average is the centre.
    const auto c = grid.child(i).rect().worldCorners();
    return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  };
  // The grid spans x 350 to 650 and y 400 to 600, which fits three columns of 100. Filling from
  // the upper right puts cell 0 at x 600 and cell 2 at 400; cell 3 wraps to the next row at y 450.
  EXPECT_EQ(centre(0), (Vec2{600, 550}));
  EXPECT_EQ(centre(2), (Vec2{400, 550}));
  EXPECT_EQ(centre(3), (Vec2{600, 450}));
}

}  // namespace
