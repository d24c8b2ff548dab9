/*
 * Builds a stroke's guide once, on waking, by turning the stored dot and arrow positions into
 * child pictures. All the dots share one disc sprite and all the arrows one head sprite.
 */
#include "app/writing/GuidePath.h"

#include "app/scenes/SceneWidgets.h"
#include "app/writing/TracingSprites.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"

namespace {

engine::Image& picture(engine::Node& parent, const char* name,
                       const std::shared_ptr<engine::Sprite>& sprite, engine::Color color,
                       engine::Vec2 position, float size) {
  engine::Image& image = SceneWidgets::picture(parent, name, sprite, color);
  image.rect().place({0.5f, 0.5f}, position, {size, size});
  return image;
}

}  // namespace

void GuidePath::awake() {
  // The sprite is drawn at whole size while the picture keeps the fraction: a dotSize of 14.6
  // gives a disc of 14 shown 14.6 units wide.
  const auto dot = TracingSprites::disc(static_cast<int>(dotSize));
  for (engine::Vec2 at : dots) picture(node(), "dot", dot, color, at, dotSize);
  const auto head = TracingSprites::arrowHead(static_cast<int>(arrowSize));
  for (const Arrow& arrow : arrows)
    picture(node(), "arrow", head, color, arrow.position, arrowSize).rect().localEulerAngles = {
        0, 0, arrow.degrees};
}

void GuidePath::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("dots", dots);
  visitor.field("dotSize", dotSize);
  visitor.field("arrowSize", arrowSize);
  visitor.field("color", color);
}
