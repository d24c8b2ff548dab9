#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "TracingRig.h"
#include "app/writing/RawImageDrawer.h"
#include "app/writing/ShapeMask.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace tracing_test;
using T = Huruf::TandaBaca;

namespace {

// Every handle a component of the subtree declares, with the object it points at.
class Handles : public RefVisitor {
 public:
  std::vector<Object*> targets;

 protected:
  void refField(const char*, Object* target, bool, const std::function<void(Object*)>&) override {
    if (target) targets.push_back(target);
  }
};

void collect(const Node& node, std::set<const Object*>& objects, Handles& handles) {
  objects.insert(&node);
  for (const auto& component : node.components()) {
    objects.insert(component.get());
    component->visitFields(handles);
  }
  for (const auto& child : node.children()) collect(*child, objects, handles);
}

// Forms with a one-stroke and a two-stroke mark.
std::array<TracingStrokeList, 6> marks() {
  std::array<TracingStrokeList, 6> strokes;
  for (int k = 0; k < 6; ++k) {
    strokes[k] = {{"", {{0.9f, 0.8f}, {0.1f, 0.2f}}}};
    if (k >= 3) strokes[k].push_back({"", {{0.5f, 0.5f}}});
  }
  return strokes;
}

TEST(TracingTemplateTest, FormKIsTheLettersStrokesThenMarkKs) {
  const TracingStrokeList letter{across(0.8f), {"", {{0.5f, 0.1f}}}};
  const auto markStrokes = marks();
  const TracingLook look;
  for (int k = 0; k < 6; ++k) {
    const auto root = TracingTemplate::build("form", blockGlyphs(), letter, markStrokes[k],
                                             static_cast<T>(k), look);
    const LetterTracing& tracing = *root->getComponent<LetterTracing>();
    ASSERT_EQ(tracing.guidanceLines.size(), letter.size() + markStrokes[k].size()) << k;
    for (size_t i = 0; i < tracing.guidanceLines.size(); ++i) {
      const GuidanceLine& line = *tracing.guidanceLines[i];
      EXPECT_EQ(line.node().name(), "guidanceLines" + std::to_string(i));
      // A numbered green start and an end marker, both hidden until the stroke is up.
      EXPECT_EQ(line.pointerStart->find("number")->getComponent<Text>()->text,
                std::to_string(i + 1));
      EXPECT_EQ(line.pointerStart->find("startDot")->getComponent<Image>()->color, look.startColor);
      EXPECT_FALSE(line.pointerStart->activeSelf());
      EXPECT_FALSE(line.pointerEnd->activeSelf());
      EXPECT_FALSE(line.lines.empty());
    }
    // The view shows form K's mark, and the mask follows the letter and that mark.
    const Huruf& view = *root->find("hurufView")->getComponent<Huruf>();
    EXPECT_EQ(view.GetTandaBaca(), static_cast<T>(k));
    const ShapeMask& mask = *root->find("shapeMask")->getComponent<ShapeMask>();
    ASSERT_EQ(mask.shapes.size(), 2u);
    EXPECT_TRUE(mask.shapes[1]->node().activeSelf());
    for (const auto& star : {tracing.star1, tracing.star2, tracing.star3}) EXPECT_TRUE(star);
    const auto& drawer = *root->find("canvas")->getComponent<RawImageDrawer>();
    EXPECT_EQ(drawer.brushColor, look.brushColor);
    EXPECT_EQ(root->find("canvas")->getComponent<RawImage>()->blend, Graphic::Blend::Multiply);
  }
}

TEST(TracingTemplateTest, ReceptorsLieAlongThePathABrushApartAndFingerWide) {
  const TracingLook look;
  const TracingStrokeList letter{{"", {{0.95f, 0.9f}, {0.6f, 0.2f}, {0.1f, 0.5f}}},
                                 {"", {{0.5f, 0.9f}}}};
  const auto root = TracingTemplate::build("form", blockGlyphs(), letter, {}, T::FATAH, look);
  const auto layout = TracingTemplate::layout(blockGlyphs(), letter, {}, T::FATAH, look);
  const GuidanceLine& line = *root->getComponent<LetterTracing>()->guidanceLines[0];
  const TracingTemplate::PlacedStroke& placed = layout.strokes[0];
  ASSERT_EQ(line.lines.size(), placed.receptors.size());
  for (size_t i = 0; i < line.lines.size(); ++i) {
    const RectTransform& rect = line.lines[i]->rect();
    EXPECT_EQ(rect.anchoredPosition, placed.path.at(placed.receptors[i].along)) << i;
    EXPECT_EQ(rect.sizeDelta.x, placed.receptors[i].length) << i;
    if (i > 0) {
      EXPECT_NEAR(placed.receptors[i].along - placed.receptors[i - 1].along, look.brushSize,
                  look.brushSize * 0.25f);
    }
    if (i + 1 == line.lines.size()) continue;
    EXPECT_FALSE(placed.receptors[i].round) << i;
    EXPECT_GE(rect.sizeDelta.y, 120) << i;  // across the path
    EXPECT_GE(rect.sizeDelta.x, look.brushSize * 0.75f) << i;
  }
  EXPECT_EQ(line.lines.front()->rect().anchoredPosition, placed.path.start());
  // The last zone is the end ring: round, as wide as it, where it is.
  const RectTransform& last = line.lines.back()->rect();
  EXPECT_TRUE(placed.receptors.back().round);
  EXPECT_EQ(last.anchoredPosition, placed.path.end());
  EXPECT_EQ(last.sizeDelta, (Vec2{look.endSize, look.endSize}));
  EXPECT_EQ(last.anchoredPosition, line.pointerEnd->rect().anchoredPosition);
  EXPECT_EQ(last.sizeDelta, line.pointerEnd->rect().sizeDelta);
  EXPECT_EQ(line.lines.back()->getComponent<Image>()->raycastShape, Graphic::RaycastShape::Ellipse);
  // Later receptors lie under earlier ones.
  EXPECT_GT(line.lines[0]->node().siblingIndex(), line.lines[1]->node().siblingIndex());
  // A dot is one round zone a finger wide, its end marker small in its middle.
  const GuidanceLine& dot = *root->getComponent<LetterTracing>()->guidanceLines[1];
  ASSERT_EQ(dot.lines.size(), 1u);
  EXPECT_EQ(dot.lines[0]->rect().sizeDelta, (Vec2{look.receptorWidth, look.receptorWidth}));
  EXPECT_EQ(dot.pointerEnd->rect().anchoredPosition, dot.lines[0]->rect().anchoredPosition);
  EXPECT_EQ(dot.pointerEnd->rect().sizeDelta, (Vec2{look.dotMarkSize, look.dotMarkSize}));
}

// Dots close together each reach halfway to the nearest, so a touch on one is
// never on the next.
TEST(TracingTemplateTest, DotZonesKeepToTheirOwnDot) {
  const TracingLook look;
  const TracingStrokeList letter{
      across(0.3f), {"", {{0.6f, 0.8f}}}, {"", {{0.4f, 0.8f}}}, {"", {{0.5f, 0.95f}}}};
  const auto layout = TracingTemplate::layout(blockGlyphs(), letter, {}, T::FATAH, look);
  for (size_t s = 1; s < layout.strokes.size(); ++s) {
    const auto& dot = layout.strokes[s];
    ASSERT_EQ(dot.receptors.size(), 1u);
    EXPECT_TRUE(dot.receptors[0].round);
    for (size_t other = 1; other < layout.strokes.size(); ++other) {
      if (other == s) continue;
      EXPECT_LE(dot.receptors[0].length / 2 + layout.strokes[other].receptors[0].length / 2,
                (dot.path.start() - layout.strokes[other].path.start()).length() + 1e-3f)
          << s << " " << other;
    }
  }
  // The first dot's nearest is the top one.
  EXPECT_NEAR(layout.strokes[1].receptors[0].length, std::hypot(0.1f, 0.15f) * kLetterSize.x,
              1e-2f);
}

// The copy made for each exercise is wired to itself, not to the template.
TEST(TracingTemplateTest, AnInstanceIsWiredToItsOwnParts) {
  TracingRig rig;
  rig.latihan->SetCurrentIndex(0);
  std::set<const Object*> objects;
  Handles handles;
  collect(rig.live()->node(), objects, handles);
  EXPECT_GT(handles.targets.size(), 10u);
  for (Object* target : handles.targets) EXPECT_TRUE(objects.count(target));
}

}  // namespace
