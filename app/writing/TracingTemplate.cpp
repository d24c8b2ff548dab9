#include "app/writing/TracingTemplate.h"
#include "app/scenes/SceneWidgets.h"

#include <algorithm>
#include <cmath>

#include "app/reading/TandaBacaLayout.h"
#include "app/writing/GlyphInk.h"
#include "app/writing/GuidanceLine.h"
#include "app/writing/GuidePath.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/LineTouchReceptor.h"
#include "app/writing/MarkerPlacement.h"
#include "app/writing/RawImageDrawer.h"
#include "app/writing/ShapeMask.h"
#include "app/writing/StrokeDemo.h"
#include "app/writing/TracingSprites.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
using T = Huruf::TandaBaca;

namespace {

constexpr float kPi = 3.14159265f;
// Between the points of a stroke's way that its guidance line keeps.
constexpr float kPathSpacing = 12;
constexpr T kForms[] = {T::FATAH, T::KASRAH, T::DOMMAH, T::FATAHTAIN, T::KASRAHTAIN, T::DOMMAHTAIN};

// A rectangle in the exercise's units, from its centre.
struct Box {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  // A point of the unit box laid over this one.
  Vec2 at(Vec2 unit) const { return min + size() * unit; }
  Box unite(const Box& other) const {
    return {{std::min(min.x, other.min.x), std::min(min.y, other.min.y)},
            {std::max(max.x, other.max.x), std::max(max.y, other.max.y)}};
  }
};

// Where a child of the letter view lies, with the view at PENORIGIN.
Box boxOf(const Node& child, Vec2 penOrigin) {
  const engine::RectTransform& rect = child.rect();
  const Vec2 centre = penOrigin + rect.anchoredPosition;
  return {centre - rect.sizeDelta * 0.5f, centre + rect.sizeDelta * 0.5f};
}

// The letter view, faint under the canvas, showing FORM's mark. Its centre is
// the letter's pen origin, placed so that the letter with the tallest and the
// deepest of its marks sits in the middle of the exercise, whatever the form.
struct LetterView {
  Huruf* huruf = nullptr;
  Vec2 penOrigin;
  Box letter, mark;
};

LetterView addLetterView(Node& parent, const TracingTemplate::Glyphs& glyphs, T form,
                         const TracingLook& look) {
  Node& node = parent.addChild("hurufView");
  node.rect().place({0.5f, 0.5f}, {0, 0}, look.area);
  Huruf& huruf = node.addComponent<Huruf>();
  huruf.hurufImage = &SceneWidgets::picture(node, "hurufImage", glyphs.letter, look.faintInk);
  Node& label = node.addChild("latinText");
  huruf.latinText = &label.addComponent<engine::Text>();
  const auto marks = huruf.markFields();
  for (size_t i = 0; i < marks.size(); ++i)
    *marks[i] =
        &SceneWidgets::picture(node, Huruf::kTandaBacaNames[i], glyphs.marks[i], look.faintInk)
             .node();
  huruf.tasydid = &SceneWidgets::picture(node, "tasydid", glyphs.tasydid, look.faintInk).node();
  auto& layout = node.addComponent<TandaBacaLayout>();
  layout.markGap = look.markGap;

  Box reach{{0, 0}, {0, 0}};
  bool first = true;
  for (T shown : kForms) {
    huruf.SetHuruf(glyphs.letter, "", shown, false);
    layout.place();
    const Box both = boxOf(huruf.hurufImage->node(), {0, 0})
                         .unite(boxOf(**marks[static_cast<int>(shown)], {0, 0}));
    reach = first ? both : reach.unite(both);
    first = false;
  }
  huruf.SetHuruf(glyphs.letter, "", form, false);
  layout.place();

  LetterView view;
  view.huruf = &huruf;
  view.penOrigin = {0, -(reach.min.y + reach.max.y) / 2};
  node.rect().anchoredPosition = view.penOrigin;
  view.letter = boxOf(huruf.hurufImage->node(), view.penOrigin);
  view.mark = boxOf(**marks[static_cast<int>(form)], view.penOrigin);
  return view;
}

// The letter and its mark with room for the widened outline, its soft edge
// and a brush's radius: every stamp that can touch the open shape is centred
// on the canvas, so it paints as a canvas over the whole exercise would. On
// whole units, so that canvas texels fall on screen pixels.
Box paintedBox(const LetterView& view, const TracingLook& look) {
  const Box ink = view.letter.unite(view.mark);
  const float margin = std::ceil(look.widen) + 2 + look.brushSize / 2;
  const Vec2 half = look.area * 0.5f;
  return {{std::max(-half.x, std::floor(ink.min.x - margin)),
           std::max(-half.y, std::floor(ink.min.y - margin))},
          {std::min(half.x, std::ceil(ink.max.x + margin)),
           std::min(half.y, std::ceil(ink.max.y + margin))}};
}

// Receptors tile the path a brush width apart, and the stroke's end is its
// ring: a round zone the size of the end marker, anywhere in which the stroke
// is finished. A dot is one round zone, sized by placeStrokes.
TracingTemplate::PlacedStroke place(const TracingStroke& stroke, const Box& box,
                                    const TracingLook& look) {
  std::vector<Vec2> points;
  for (Vec2 unit : stroke.points) points.push_back(box.at(unit));
  TracingTemplate::PlacedStroke placed{stroke.name, StrokePath(points), {}, {}};
  const std::vector<float> stations = placed.path.stations(static_cast<float>(look.brushSize));
  if (stations.size() < 2) {
    placed.receptors.push_back({0, look.receptorWidth, true});
    return placed;
  }
  const float gap = placed.path.length() / (stations.size() - 1);
  for (size_t i = 0; i + 1 < stations.size(); ++i) placed.receptors.push_back({stations[i], gap});
  placed.receptors.push_back({placed.path.length(), look.endSize, true});
  return placed;
}

bool isDot(const TracingTemplate::PlacedStroke& stroke) { return stroke.path.length() <= 0; }

// A dot's zone reaches no nearer another dot than halfway, so the touch on
// one never ends the next; alone it is a fingertip wide.
void sizeDotZones(std::vector<TracingTemplate::PlacedStroke>& strokes, const TracingLook& look) {
  for (auto& dot : strokes) {
    if (!isDot(dot)) continue;
    float across = look.receptorWidth;
    for (const auto& other : strokes)
      if (&other != &dot && isDot(other))
        across = std::min(across, (other.path.start() - dot.path.start()).length());
    dot.receptors.front().length = across;
  }
}

std::vector<TracingTemplate::PlacedStroke> placeStrokes(const LetterView& view,
                                                        const TracingStrokeList& letter,
                                                        const TracingStrokeList& mark,
                                                        const TracingLook& look) {
  std::vector<TracingTemplate::PlacedStroke> strokes;
  for (const TracingStroke& stroke : letter) strokes.push_back(place(stroke, view.letter, look));
  for (const TracingStroke& stroke : mark) strokes.push_back(place(stroke, view.mark, look));
  sizeDotZones(strokes, look);
  return strokes;
}

float degreesOf(Vec2 direction) { return std::atan2(direction.y, direction.x) * 180 / kPi; }

// The dotted centre line with arrows showing the way, under the start marker
// so that it grows out of it and shrinks back into it with the marker.
void addGuide(Node& pointerStart, const TracingTemplate::PlacedStroke& stroke,
              const TracingLook& look) {
  Node& guide = pointerStart.addChild("guide");
  guide.rect().place({0.5f, 0.5f}, {0, 0}, {0, 0});
  const StrokePath& path = stroke.path;
  if (path.length() <= 0) return;
  const Vec2 origin = path.start();
  auto& drawn = guide.addComponent<GuidePath>();
  drawn.dotSize = look.guideDotSize;
  drawn.arrowSize = look.arrowSize;
  drawn.color = look.guideColor;
  for (float along : path.stations(look.guideDotSpacing))
    drawn.dots.push_back(path.at(along) - origin);
  // Along the stretch the markers leave in sight: past a start marker on the
  // start, short of the end ring.
  const float from = std::min(look.startSize / 2, path.length() / 3);
  const float to = std::max(from, path.length() - stroke.receptors.back().length / 2);
  const int arrows = std::max(1, static_cast<int>(std::floor((to - from) / look.arrowSpacing)));
  for (int i = 0; i < arrows; ++i) {
    const float along = to > from ? from + (to - from) * (i + 0.5f) / arrows : path.length() / 2;
    drawn.arrows.push_back({path.at(along) - origin, degreesOf(path.directionAt(along))});
  }
}

GuidanceLine& addGuidanceLine(Node& root, int index, const TracingTemplate::PlacedStroke& stroke,
                              const TracingLook& look) {
  Node& node = root.addChild("guidanceLines" + std::to_string(index));
  node.rect().stretch();
  GuidanceLine& line = node.addComponent<GuidanceLine>();
  line.path = TracingTemplate::wayOf(stroke.path);

  // Later receptors lie under earlier ones, so where two overlap the one to
  // reach next takes the pointer.
  const int count = static_cast<int>(stroke.receptors.size());
  line.lines.resize(count);
  for (int i = count - 1; i >= 0; --i) {
    Node& receptor = node.addChild("lines" + std::to_string(i));
    const TracingTemplate::Receptor& at = stroke.receptors[i];
    const Vec2 size = at.round ? Vec2{at.length, at.length} : Vec2{at.length, look.receptorWidth};
    receptor.rect().place({0.5f, 0.5f}, stroke.path.at(at.along), size);
    receptor.rect().localEulerAngles = {0, 0, degreesOf(stroke.path.directionAt(at.along))};
    auto& zone = receptor.addComponent<engine::Image>();
    zone.color = Color::clear();
    if (at.round) zone.raycastShape = engine::Graphic::RaycastShape::Ellipse;
    line.lines[i] = &receptor.addComponent<LineTouchReceptor>();
    receptor.setActive(false);
  }

  Node& start = node.addChild("pointerStart");
  start.rect().place({0.5f, 0.5f}, stroke.path.start(), {look.startSize, look.startSize});
  addGuide(start, stroke, look);
  SceneWidgets::picture(start, "startDot", TracingSprites::disc(static_cast<int>(look.startSize)),
                        look.startColor)
      .rect()
      .stretch();
  Node& number = start.addChild("number");
  number.rect().stretch();
  auto& text = number.addComponent<engine::Text>();
  text.text = std::to_string(index + 1);
  text.font = "latin-bold";
  text.fontSize = look.numberFontSize;
  text.color = Color::white();

  // The ring is the stroke's last zone; on a dot, where to touch.
  const TracingTemplate::EndMarker marker = TracingTemplate::endMarker(stroke, look);
  Node& end = node.addChild("pointerEnd");
  end.rect().place({0.5f, 0.5f}, stroke.path.end(), {marker.size, marker.size});
  const auto ring =
      TracingSprites::ring(static_cast<int>(marker.size), static_cast<int>(marker.thickness));
  SceneWidgets::picture(end, "endRing", ring, look.endColor).rect().stretch();

  line.pointerStart = &start;
  line.pointerEnd = &end;
  start.setActive(false);
  end.setActive(false);
  return line;
}

// The demonstration and its pen, over the strokes' markers.
void addDemo(Node& root, const TracingLook& look) {
  Node& pen = root.addChild("pen");
  pen.rect().place({0.5f, 0.5f}, {0, 0}, {look.penSize, look.penSize});
  SceneWidgets::picture(pen, "rim", TracingSprites::disc(static_cast<int>(look.penSize)),
                        Color::white())
      .rect()
      .stretch();
  SceneWidgets::picture(pen, "tip", TracingSprites::disc(static_cast<int>(look.penSize * 0.75f)),
                        look.penColor)
      .rect()
      .stretch(look.penSize * 0.125f);
  pen.setActive(false);
  root.addComponent<StrokeDemo>().pen = &pen;
}

// The height of the row of stars: near the top of the exercise, or near its
// bottom where a tall letter leaves more room there, and if the room is
// short, in its middle, so that the stars keep off the letter they reward.
float starRowY(const LetterView& view, const TracingLook& look) {
  const Box ink = view.letter.unite(view.mark);
  const float half = look.area.y / 2;
  const float above = half - ink.max.y, below = ink.min.y + half;
  const float room = std::max(above, below);
  const float fromEdge = std::min(look.starSize * 0.6f, room / 2);
  return above >= below ? half - fromEdge : -half + fromEdge;
}

Node& addStar(Node& root, const char* name, Vec2 at, const TracingTemplate::Glyphs& glyphs,
              const TracingLook& look) {
  Node& star = root.addChild(name);
  star.rect().place({0.5f, 0.5f}, at, {look.starSize, look.starSize});
  star.rect().localScale = {0, 0, 0};
  engine::Image& outline = star.addComponent<engine::Image>();
  outline.sprite = glyphs.star;
  outline.color = look.starOutline;
  outline.preserveAspect = true;
  outline.raycastTarget = false;
  engine::Image& fill = SceneWidgets::picture(star, "fill", glyphs.star, look.starColor);
  fill.rect().stretch(look.starSize * 0.09f);
  fill.preserveAspect = true;
  return star;
}

}  // namespace

TracingTemplate::EndMarker TracingTemplate::endMarker(const PlacedStroke& stroke,
                                                      const TracingLook& look) {
  if (isDot(stroke)) return {look.dotMarkSize, look.dotMarkThickness};
  return {stroke.receptors.back().length, look.endThickness};
}

std::vector<Vec2> TracingTemplate::wayOf(const StrokePath& path) {
  std::vector<Vec2> way;
  for (float along : path.stations(kPathSpacing)) way.push_back(path.at(along));
  return way;
}

TracingTemplate::Layout TracingTemplate::layout(const Glyphs& glyphs,
                                                const TracingStrokeList& letter,
                                                const TracingStrokeList& mark,
                                                Huruf::TandaBaca form, const TracingLook& look) {
  const std::unique_ptr<Node> scratch = Node::create("scratch");
  scratch->rect().place({0.5f, 0.5f}, {0, 0}, look.area);
  const LetterView view = addLetterView(*scratch, glyphs, form, look);
  Layout laid{view.penOrigin,
              {view.letter.min, view.letter.max},
              {view.mark.min, view.mark.max},
              placeStrokes(view, letter, mark, look)};
  MarkerPlacement::Form markers;
  for (const PlacedStroke& stroke : laid.strokes)
    markers.strokes.push_back(
        {wayOf(stroke.path), stroke.path.end(), endMarker(stroke, look).size});
  markers.letter = {GlyphInk::of(glyphs.letter), view.letter.min, view.letter.max};
  markers.mark = {GlyphInk::of(glyphs.marks[static_cast<size_t>(form)]), view.mark.min,
                  view.mark.max};
  markers.markerSize = look.startSize;
  markers.area = look.area;
  const std::vector<Vec2> centres = MarkerPlacement::startMarkers(markers);
  for (size_t i = 0; i < laid.strokes.size(); ++i) laid.strokes[i].startMarker = centres[i];
  return laid;
}

std::unique_ptr<Node> TracingTemplate::build(const std::string& name, const Glyphs& glyphs,
                                             const TracingStrokeList& letter,
                                             const TracingStrokeList& mark, Huruf::TandaBaca form,
                                             const TracingLook& look) {
  std::unique_ptr<Node> root = Node::create(name);
  root->rect().place({0.5f, 0.5f}, {0, 0}, look.area);
  LetterTracing& tracing = root->addComponent<LetterTracing>();

  Node& paper = root->addChild("paper");
  paper.rect().stretch();
  auto& paperImage = paper.addComponent<engine::Image>();
  paperImage.color = look.paper;
  paperImage.raycastTarget = false;

  const LetterView view = addLetterView(*root, glyphs, form, look);
  tracing.letterShape = &view.huruf->node();
  engine::Image& markImage =
      *(*view.huruf->markFields()[static_cast<size_t>(form)])->getComponent<engine::Image>();
  tracing.letterImage = view.huruf->hurufImage;
  tracing.markImage = &markImage;
  tracing.letterMin = view.letter.min;
  tracing.letterMax = view.letter.max;
  tracing.markMin = view.mark.min;
  tracing.markMax = view.mark.max;

  // Paint and cover only need to span the ink that can be opened, not the
  // whole exercise: a full-size pair of textures costs megabytes per form.
  const Box inkBox = paintedBox(view, look);
  Node& canvas = root->addChild("canvas");
  canvas.rect().place({0.5f, 0.5f}, (inkBox.min + inkBox.max) * 0.5f, inkBox.size());
  auto& canvasImage = canvas.addComponent<engine::RawImage>();
  canvasImage.blend = engine::Graphic::Blend::Multiply;
  canvasImage.raycastTarget = false;
  auto& drawer = canvas.addComponent<RawImageDrawer>();
  drawer.brushSize = look.brushSize;
  drawer.brushColor = look.brushColor;

  Node& cover = root->addChild("shapeMask");
  cover.rect().place({0.5f, 0.5f}, (inkBox.min + inkBox.max) * 0.5f, inkBox.size());
  cover.addComponent<engine::RawImage>().raycastTarget = false;
  auto& mask = cover.addComponent<ShapeMask>();
  mask.shapes = {view.huruf->hurufImage, &markImage};
  mask.widen = look.widen;
  mask.color = look.paper;

  const std::vector<PlacedStroke> strokes = placeStrokes(view, letter, mark, look);
  for (size_t i = 0; i < strokes.size(); ++i)
    tracing.guidanceLines.push_back(&addGuidanceLine(*root, static_cast<int>(i), strokes[i], look));

  addDemo(*root, look);

  const float gap = look.starSize * 1.1f;
  const float row = starRowY(view, look);
  tracing.star1 = &addStar(*root, "star1", {gap, row}, glyphs, look);
  tracing.star2 = &addStar(*root, "star2", {0, row}, glyphs, look);
  tracing.star3 = &addStar(*root, "star3", {-gap, row}, glyphs, look);
  return root;
}
