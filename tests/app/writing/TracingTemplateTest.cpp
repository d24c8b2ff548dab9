#include <gtest/gtest.h>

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
    EXPECT_GE(rect.sizeDelta.y, 120) << i;  // across the path
    if (i > 0) {
      EXPECT_NEAR(placed.receptors[i].along - placed.receptors[i - 1].along, look.brushSize,
                  look.brushSize * 0.25f);
    }
  }
  EXPECT_EQ(line.lines.front()->rect().anchoredPosition, placed.path.start());
  EXPECT_EQ(line.lines.back()->rect().anchoredPosition, placed.path.end());
  // The last one counts a quarter of a brush from the end.
  EXPECT_NEAR(placed.receptors.back().length, look.brushSize / 2.0f, look.brushSize * 0.15f);
  // Later receptors lie under earlier ones.
  EXPECT_GT(line.lines[0]->node().siblingIndex(), line.lines[1]->node().siblingIndex());
  // A dot is one receptor a finger wide each way.
  const GuidanceLine& dot = *root->getComponent<LetterTracing>()->guidanceLines[1];
  ASSERT_EQ(dot.lines.size(), 1u);
  EXPECT_GE(dot.lines[0]->rect().sizeDelta.x, 120);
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
