/*
 * Runs one stroke of a letter being traced: its markers, its ordered touch receptors and the
 * outcome of each press. SetActive() starts the stroke, update() follows the pointer, and
 * SetCurrentLine(), given a receptor, moves currentIndex on and reveals the two after it. The last
 * receptor completes the stroke and schedules a snapshot of the paint; a release before that
 * undoes the paint and starts over through Reset(). attempt, onTheLetter and wentOn decide whether
 * such a release counts as a miss.
 */
#include "app/writing/GuidanceLine.h"

#include <cmath>
#include <string>

#include "app/writing/LetterTracing.h"
#include "app/writing/LineTouchReceptor.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "tween/Tweens.h"

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

void GuidanceLine::awake() {
  manager = getComponentInParent<LetterTracing>();
  if (manager) rawImageDrawer = manager->getComponentInChildren<RawImageDrawer>();
  indexDict.clear();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i]) indexDict[&lines[i]->node()] = static_cast<int>(i);
  // Hidden at once, so that SetActive(false) below finds no active marker to shrink away.
  if (pointerStart) pointerStart->setActive(false);
  if (pointerEnd) pointerEnd->setActive(false);
  SetActive(false);
}

void GuidanceLine::update() {
  if (!isActive) return;
  // A press in the frame this stroke came up belongs to the one before it.
  if (engine::Input::pointerPressedThisFrame() && engine::Time::frameCount() != activeSince) {
    attempt = true;
    // Noted at the press, because by the release the pointer may be somewhere else.
    onTheLetter = manager && manager->Covers(engine::Input::pointerPosition());
    StopPulse();
  }
  if (engine::Input::pointerHeld()) {
    isMouseDown = true;
    return;
  }
  // A press and release within one frame is a press that ended too.
  if (!isMouseDown && !attempt) return;
  isMouseDown = false;
  const bool attempted = attempt;
  attempt = false;
  if (!rawImageDrawer) return;
  if (isComplete) {
    rawImageDrawer->SaveState();
    return;
  }
  // A stroke finished a moment ago, whose snapshot is still due, keeps its paint.
  if (manager) manager->SavePendingState();
  rawImageDrawer->Undo();
  Reset();
  // The finger that finished the stroke before, lifted having gone no further
  // than this one's start, made no try at it.
  if (!attempted) return;
  engine::Log::info("Undo");
  // A tap on a button beside the exercise is no miss either.
  if (onTheLetter || wentOn) Missed();
}

void GuidanceLine::Missed() {
  ++misses;
  Wobble();
  if (manager) manager->StrokeMissed(*this, misses);
}

void GuidanceLine::Wobble() {
  if (!pointerStart || !pointerStart->activeSelf()) return;
  engine::RectTransform& marker = pointerStart->rect();
  marker.localEulerAngles = {0, 0, 0};
  // Side to side three times, dying away.
  tween::to<float>(
      marker, [] { return 0.0f; },
      [&marker](float t) {
        // The sine runs through three full periods while (1 - t) fades it: the first peak, at t =
        // 1/12, is 11/12 of kWobbleDegrees.
        const float swing = kWobbleDegrees * std::sin(t * 6 * kPi) * (1 - t);
        marker.localEulerAngles = {0, 0, swing};
      },
      1.0f, kWobbleSeconds)
      .setEase(tween::Ease::Linear);
}

void GuidanceLine::Pulse() {
  if (!pointerStart || !pointerStart->activeSelf()) return;
  engine::RectTransform& marker = pointerStart->rect();
  pulsing = true;
  tween::to<float>(
      marker, [] { return 0.0f; },
      [&marker](float t) {
        const float beat = std::sin(t * kPulses * kPi);
        // Squaring turns the sine's negative halves into growth too, so the marker swells once per
        // pulse and never drops below its normal size.
        const float grown = 1 + kPulseGrowth * beat * beat;
        marker.localScale = {grown, grown, 1};
      },
      1.0f, kPulses * kPulseSeconds)
      .setEase(tween::Ease::Linear)
      .onComplete(*this, [this] { pulsing = false; });
}

void GuidanceLine::StopPulse() {
  // With no pulse running, the marker's other tweens, such as its pop-in, are left alone.
  if (!pulsing || !pointerStart) return;
  pulsing = false;
  tween::kill(pointerStart->rect());
  // A killed tween leaves the marker at whatever size it had reached.
  pointerStart->rect().localScale = engine::Vec3::one();
}

void GuidanceLine::ShowMarkers(bool shown) {
  for (const auto& marker : {pointerStart, pointerEnd}) {
    if (!marker) continue;
    // A shrink still running would otherwise reach its end and deactivate a marker that has just
    // been shown again.
    tween::kill(marker->rect());
    if (shown) PopIn(*marker);
    else if (marker->activeSelf()) ShrinkAway(*marker);
  }
}

void GuidanceLine::SetActive(bool bActive) {
  for (const auto& marker : {pointerStart, pointerEnd})
    if (marker) tween::kill(marker->rect());
  isActive = bActive;
  attempt = false;
  wentOn = false;
  isMouseDown = false;
  pulsing = false;
  misses = 0;
  activeSince = engine::Time::frameCount();
  if (bActive) {
    for (const auto& marker : {pointerStart, pointerEnd})
      if (marker) PopIn(*marker);
    Reset();
    return;
  }
  for (const auto& marker : {pointerStart, pointerEnd})
    if (marker && marker->activeSelf()) ShrinkAway(*marker);
  SetActiveLines(false);
  HideReceptors();
}

void GuidanceLine::PopIn(engine::Node& marker) {
  marker.setActive(true);
  marker.rect().localScale = {0, 0, 0};
  marker.rect().localEulerAngles = {0, 0, 0};
  tween::scale(marker.rect(), engine::Vec3::one(), kMarkerSeconds).setEase(tween::Ease::OutBounce);
}

void GuidanceLine::ShrinkAway(engine::Node& marker) {
  // The completion tests this reference first, as the marker may be gone by the time the shrink
  // ends.
  const engine::Ref<engine::Node> shrinking(marker);
  tween::scale(marker.rect(), {0, 0, 0}, kMarkerSeconds)
      .setEase(tween::Ease::OutBounce)
      .onComplete(*this, [shrinking] {
        if (shrinking) shrinking->setActive(false);
      });
}

void GuidanceLine::Reset() {
  // -1 stands for no receptor reached yet, so the two shown below are 0 and 1.
  currentIndex = -1;
  wentOn = false;
  SetActiveLines(true);
  HideReceptors();
  ShowReceptor(currentIndex + 1);
  ShowReceptor(currentIndex + 2);
}

void GuidanceLine::PlaceStartMarker(engine::Vec2 centre) {
  if (!pointerStart || path.empty()) return;
  pointerStart->rect().anchoredPosition = centre;
  // Offsets the guide so that it stays on the path's first point wherever the marker sits: with a
  // start of (10, 20) and a centre of (13, 20) it goes to (-3, 0).
  if (engine::Node* guide = pointerStart->find("guide"))
    guide->rect().anchoredPosition = path.front() - centre;
}

void GuidanceLine::SetActiveLines(bool bActive) {
  for (const auto& line : lines)
    if (line) line->SetAsRaycastTarget(bActive);
}

void GuidanceLine::SetCurrentLine(LineTouchReceptor& ltr) {
  const auto found = indexDict.find(&ltr.node());
  // Receptors that are not in this stroke's lines are ignored.
  if (found == indexDict.end()) return;
  // Before the finger's progress counts, so that the pen's paint wiped then
  // takes none of the finger's with it.
  if (manager) manager->InterruptDemonstration();
  const int a = found->second;
  // Only the next receptor in order advances the stroke.
  if (a - currentIndex > 1) return;
  currentIndex = a;
  // Going on past the start is a try at this stroke, whenever the press began.
  if (a > 0) attempt = wentOn = true;
  engine::Log::info("Current Index " + std::to_string(a));
  if (a + 1 == static_cast<int>(lines.size())) {
    // Set before the manager is told, so that it finds the stroke complete, and so that update()
    // saves on release instead of undoing.
    isComplete = true;
    if (manager && path.size() == 1) manager->PaintDot(*this);
    if (manager) manager->GuidanceComplete();
    pendingSave = startRoutine(SaveAfterStroke());
    engine::Log::info("Save");
  }
  ltr.node().setActive(false);
  ShowReceptor(a + 1);
  ShowReceptor(a + 2);
}

engine::Routine GuidanceLine::SaveAfterStroke() {
  co_await engine::waitSeconds(kSaveDelay);
  // Cleared before saving, so that SavePendingState() no longer takes this snapshot for one still
  // due.
  pendingSave = {};
  if (rawImageDrawer) rawImageDrawer->SaveState();
}

bool GuidanceLine::SavePendingState() {
  if (!pendingSave) return false;
  // Without this the waiting routine would save a second time later, when paint of another try may
  // be on the canvas.
  stopRoutine(pendingSave);
  pendingSave = {};
  if (rawImageDrawer) rawImageDrawer->SaveState();
  return true;
}

// Indices outside lines are ignored, so SetCurrentLine() can ask for the two after the last
// receptor without a check of its own.
void GuidanceLine::ShowReceptor(int index) {
  if (index >= 0 && index < static_cast<int>(lines.size()) && lines[index])
    lines[index]->node().setActive(true);
}

void GuidanceLine::HideReceptors() {
  for (const auto& line : lines)
    if (line) line->node().setActive(false);
}

void GuidanceLine::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("pointerStart", pointerStart);
  visitor.field("pointerEnd", pointerEnd);
  visitor.field("lines", lines);
  visitor.field("path", path);
  visitor.field("isActive", isActive);
  visitor.field("isComplete", isComplete);
  visitor.field("currentIndex", currentIndex);
}
