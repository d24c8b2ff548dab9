/*
 * Plays strokes back as a Run coroutine that moves the pen and paints, one line after another,
 * with its state in playing, routine and showing. Play starts it; it ends through Finish, either
 * when Run gets to its end or when Stop cuts it short, and Finish tells the manager which. The pen
 * moves in the units of a line's path, while the drawer is handed points taken through the line's
 * world matrix.
 */
#include "app/writing/StrokeDemo.h"

#include <algorithm>

#include "app/writing/GuidanceLine.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "tween/Tweens.h"

using engine::Vec2;

namespace {

// The point DISTANCE along the polyline WAY.
Vec2 along(const std::vector<Vec2>& way, float distance) {
  // Needs at least one point. For (0, 0), (3, 0), (3, 4) and distance 5, the first span uses up 3,
  // and the 2 left of the next span's 4 give (3, 2); past the end it is the last point.
  for (size_t i = 1; i < way.size(); ++i) {
    const float span = (way[i] - way[i - 1]).length();
    if (distance <= span) return lerp(way[i - 1], way[i], span > 0 ? distance / span : 0);
    distance -= span;
  }
  return way.back();
}

float lengthOf(const std::vector<Vec2>& way) {
  float length = 0;
  for (size_t i = 1; i < way.size(); ++i) length += (way[i] - way[i - 1]).length();
  return length;
}

}  // namespace

void StrokeDemo::awake() {
  manager = getComponentInParent<LetterTracing>();
  if (manager) rawImageDrawer = manager->getComponentInChildren<RawImageDrawer>();
  if (pen) pen->setActive(false);
}

void StrokeDemo::update() {
  if (playing && engine::Input::pointerPressedThisFrame()) Stop();
}

void StrokeDemo::Play(const std::vector<engine::Ref<GuidanceLine>>& lines, bool withMarkers) {
  if (playing) Stop();
  playing = true;
  routine = startRoutine(Run(lines, withMarkers));
}

void StrokeDemo::Stop() {
  if (!playing) return;
  stopRoutine(routine);
  Finish(true);
}

void StrokeDemo::Finish(bool stopped) {
  playing = false;
  routine = {};
  if (pen) pen->setActive(false);
  if (showing) showing->ShowMarkers(false);
  showing = {};
  // Told last, so that IsPlaying is already false when the manager hears of it.
  if (manager) manager->DemonstrationEnded(stopped);
}

void StrokeDemo::MovePen(Vec2 at) {
  if (pen) pen->rect().anchoredPosition = at;
}

// The list is taken by value: the routine outlives the call to Play, whose reference may be gone
// after the first wait.
engine::Routine StrokeDemo::Run(std::vector<engine::Ref<GuidanceLine>> lines, bool withMarkers) {
  for (const engine::Ref<GuidanceLine>& line : lines) {
    if (!line || line->path.empty()) continue;
    if (withMarkers) {
      line->ShowMarkers(true);
      showing = line;
    }
    const std::vector<Vec2> way = line->path;
    const engine::Mat4 toScreen = line->rect().worldMatrix();
    const auto screen = [&toScreen](Vec2 p) { return toScreen.transformPoint({p.x, p.y, 0}).xy(); };
    MovePen(way.front());
    if (pen) {
      pen->setActive(true);
      pen->rect().localScale = engine::Vec3::one();
    }
    co_await engine::waitSeconds(withMarkers ? kMarkerSeconds : kRestSeconds);
    // The pen goes down, as a finger would.
    if (pen) tween::punchScale(pen->rect(), {-0.25f, -0.25f, 0}, 0.3f, 2);
    Vec2 last = screen(way.front());
    if (way.size() == 1 && manager) manager->PaintDot(*line);
    else if (rawImageDrawer) rawImageDrawer->PaintStroke(last, last);
    const float length = lengthOf(way);
    for (float travelled = 0; travelled < length;) {
      co_await engine::waitFrame();
      // At 360 units a second a frame of 1/60 s moves 6; the cap lands the last step exactly on
      // the end. A dot has length 0 and skips the loop.
      travelled = std::min(
          length, travelled + unitsPerSecond * static_cast<float>(engine::Time::deltaTime()));
      const Vec2 at = along(way, travelled);
      MovePen(at);
      if (rawImageDrawer) rawImageDrawer->PaintStroke(last, screen(at));
      last = screen(at);
    }
    co_await engine::waitSeconds(kRestSeconds);
    if (withMarkers && line) line->ShowMarkers(false);
    showing = {};
  }
  Finish(false);
}

void StrokeDemo::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("pen", pen);
  visitor.field("unitsPerSecond", unitsPerSecond);
}
