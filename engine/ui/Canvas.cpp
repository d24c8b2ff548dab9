/*
 * Works out the scale between the reference resolution and the screen, and asks the runtime for
 * its pointer event system on waking.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {

float Canvas::scaleFactor() const {
  // With no runtime at all the reference size stands in for the screen, so every mode gives 1.
  Runtime* runtime = attachedToNode() ? Runtime::of(node()) : Runtime::current();
  const float width = runtime ? static_cast<float>(runtime->screenWidth()) : referenceResolution.x;
  const float height =
      runtime ? static_cast<float>(runtime->screenHeight()) : referenceResolution.y;
  const float byWidth = width / referenceResolution.x;
  const float byHeight = height / referenceResolution.y;
  switch (scaleMode) {
    // A 1080 x 1920 reference on a 1080 x 2400 screen gives 1 and 1.25: Expand takes 1, Shrink
    // 1.25.
    case ScaleMode::Expand: return std::min(byWidth, byHeight);
    case ScaleMode::Shrink: return std::max(byWidth, byHeight);
    case ScaleMode::MatchWidthOrHeight:
      // Blending logarithms balances opposite ratios: 2 and 0.5 at a half give 1, not 1.25.
      return std::exp2(lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight));
  }
  return byWidth;
}

void Canvas::awake() {
  if (Runtime* runtime = Runtime::of(node()))
    runtime->system<EventSystem>(FrameStage::PointerEvents);
}

void Canvas::visitFields(FieldVisitor& visitor) {
  visitor.field("referenceResolution", referenceResolution);
  visitor.field("scaleMode", scaleMode);
  visitor.field("matchWidthOrHeight", matchWidthOrHeight);
  visitor.field("sortingOrder", sortingOrder);
}

}  // namespace engine
