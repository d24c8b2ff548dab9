/*
 * Drives a panel to and fro between two end points, one step a frame. awake records the resting
 * placement as the centres, onEnable calls startSwing, and startSwing turns the direction into a
 * Quantity and an offset for swing, the one loop behind all the motions. That loop treats
 * position, scale and rotation alike as a Vec3, while centreOf, read and write pick the property.
 * Its only exit is the shared stop flag, which startSwing clears.
 */
#include "app/anim/SwingAnimation.h"

#include <algorithm>
#include <cmath>

#include "app/anim/CanvasAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"

namespace Lumovara {

namespace {

// How near a loop must come to an end point before it turns.
float closeEnough(bool scale) { return scale ? 0.0001f : 0.1f; }

// The angle equal to ANGLE (mod 360) that lies within half a turn of NEAR.
float nearestTurn(float angle, float near) { return near + std::remainder(angle - near, 360.0f); }

}  // namespace

void SwingAnimation::awake() {
  facade = getComponent<CanvasAnimation>();
  if (!facade)
    engine::Log::warning("SwingAnimation on \"" + node().path() +
                         "\" has no CanvasAnimation beside it; it will not hold still while the "
                         "panel animates");
  // The centres have to be recorded before the first swing, which takes its end points from them.
  const engine::RectTransform& panel = rect();
  setDefaultPosition(panel.anchoredPosition);
  setDefaultScale(panel.localScale.xy());
  setDefaultRotation(panel.worldEulerAngles());
}

void SwingAnimation::onEnable() { startSwing(direction); }

void SwingAnimation::onDisable() {
  rect().anchoredPosition = defaultPosition;
  rect().localScale = {defaultScale.x, defaultScale.y, 0};
}

void SwingAnimation::startSwing(SwingDirection swingDir) {
  stop = false;
  if (swingDir != SwingDirection::NONE && !node().activeInHierarchy()) {
    engine::Log::warning("SwingAnimation on \"" + node().path() +
                         "\" cannot swing: the panel is not active");
    return;
  }
  switch (swingDir) {
    case SwingDirection::HORIZONTAL:
      startRoutine(swing(Quantity::Position, {distance, 0, 0}));
      break;
    case SwingDirection::VERTICAL: startRoutine(swing(Quantity::Position, {0, distance, 0})); break;
    case SwingDirection::TO_SCREEN:
      // distance counts hundredths here: 10 gives an offset of 0.1, so a scale of 1 pulses between
      // 0.9 and 1.1.
      startRoutine(swing(Quantity::Scale, engine::Vec3{distance, distance, 0} * 0.01f));
      break;
    case SwingDirection::ROTATION: startRoutine(swing(Quantity::Rotation, {0, 0, distance})); break;
    case SwingDirection::NONE: break;
  }
}

engine::Routine SwingAnimation::swing(Quantity quantity, engine::Vec3 offset) {
  // The end points are worked out once, before the delay. A later change of distance or of a
  // centre does not move them, though a stop does use the new centre; speed is read anew for each
  // step.
  const engine::Vec3 centre = centreOf(quantity);
  const engine::Vec3 swing1 = centre - offset;
  const engine::Vec3 swing2 = centre + offset;
  const bool isScale = quantity == Quantity::Scale;
  const float unitsPerSecond = isScale ? 10.0f : 1000.0f;
  bool isSwing1 = false;  // false: heading for swing1
  co_await engine::waitSeconds(delaySecond);
  while (true) {
    // Tested before the facade, so a stop takes effect even while the facade plays. One asked for
    // during the delay waits until the delay is over.
    if (stop) {
      write(quantity, centreOf(quantity));
      co_return;
    }
    if (!facadePlaying()) {
      const engine::Vec3 target = isSwing1 ? swing2 : swing1;
      const engine::Vec3 now = read(quantity, target);
      const engine::Vec3 way = target - now;
      const float gap = way.length();
      // Passing this test also means gap is above zero, which the division by gap below needs.
      if (gap > closeEnough(isScale)) {
        const float dt = static_cast<float>(engine::Runtime::require().deltaTime());
        // With speed 0.1 a position moves 100 units a second, so 2 units in a frame of 0.02 s.
        // Capping the step at gap makes the panel land on the target instead of overshooting it.
        const float step = std::min(gap, speed * unitsPerSecond * dt);
        write(quantity, step >= gap ? target : now + way * (step / gap));
      } else {
        // The turn costs this frame.
        isSwing1 = !isSwing1;
      }
    }
    co_await engine::waitFrame();
  }
}

engine::Vec3 SwingAnimation::centreOf(Quantity quantity) const {
  switch (quantity) {
    case Quantity::Position: return {defaultPosition.x, defaultPosition.y, 0};
    case Quantity::Scale: return {defaultScale.x, defaultScale.y, 0};
    case Quantity::Rotation: return defaultRotation;
  }
  return {};
}

engine::Vec3 SwingAnimation::read(Quantity quantity, engine::Vec3 towards) const {
  const engine::RectTransform& panel = rect();
  switch (quantity) {
    case Quantity::Position: return {panel.anchoredPosition.x, panel.anchoredPosition.y, 0};
    case Quantity::Scale: return {panel.localScale.x, panel.localScale.y, 0};
    case Quantity::Rotation: {
      // The panel reports angles in 0..360; an end point below 0 is the same turn.
      const engine::Vec3 angles = panel.worldEulerAngles();
      // With an end point at -10 and a reported angle of 352, the difference of 362 leaves a
      // remainder of 2 and the reading becomes -8: 2 degrees to go, not 362.
      return {nearestTurn(angles.x, towards.x), nearestTurn(angles.y, towards.y),
              nearestTurn(angles.z, towards.z)};
    }
  }
  return {};
}

void SwingAnimation::write(Quantity quantity, engine::Vec3 value) {
  engine::RectTransform& panel = rect();
  switch (quantity) {
    case Quantity::Position: panel.anchoredPosition = value.xy(); break;
    case Quantity::Scale: panel.localScale = {value.x, value.y, 0}; break;
    case Quantity::Rotation: panel.setWorldEulerAngles(value); break;
  }
}

bool SwingAnimation::facadePlaying() const { return facade && facade->isPlaying(); }

void SwingAnimation::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("distance", distance);
  visitor.field("speed", speed);
  visitor.field("direction", direction);
  visitor.field("delaySecond", delaySecond);
  visitor.field("defaultPosition", defaultPosition);
  visitor.field("defaultScale", defaultScale);
  visitor.field("defaultRotation", defaultRotation);
}

}  // namespace Lumovara
