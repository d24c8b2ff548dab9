#include "app/writing/GuidanceLine.h"

#include <string>

#include "app/writing/LetterTracing.h"
#include "app/writing/LineTouchReceptor.h"
#include "app/writing/RawImageDrawer.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "tween/Tweens.h"

void GuidanceLine::awake() {
  manager = getComponentInParent<LetterTracing>();
  if (manager) rawImageDrawer = manager->getComponentInChildren<RawImageDrawer>();
  indexDict.clear();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i]) indexDict[&lines[i]->node()] = static_cast<int>(i);
  if (pointerStart) pointerStart->setActive(false);
  if (pointerEnd) pointerEnd->setActive(false);
  SetActive(false);
}

void GuidanceLine::update() {
  if (!isActive) return;
  // A press in the frame this stroke came up belongs to the one before it.
  if (engine::Input::pointerPressedThisFrame() && engine::Time::frameCount() != activeSince)
    attempt = true;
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
  if (attempted) engine::Log::info("Undo");
}

void GuidanceLine::SetActive(bool bActive) {
  for (const auto& marker : {pointerStart, pointerEnd})
    if (marker) tween::kill(marker->rect());
  isActive = bActive;
  attempt = false;
  isMouseDown = false;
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
  tween::scale(marker.rect(), engine::Vec3::one(), kMarkerSeconds).setEase(tween::Ease::OutBounce);
}

void GuidanceLine::ShrinkAway(engine::Node& marker) {
  const engine::Ref<engine::Node> shrinking(marker);
  tween::scale(marker.rect(), {0, 0, 0}, kMarkerSeconds)
      .setEase(tween::Ease::OutBounce)
      .onComplete(*this, [shrinking] {
        if (shrinking) shrinking->setActive(false);
      });
}

void GuidanceLine::Reset() {
  currentIndex = -1;
  SetActiveLines(true);
  HideReceptors();
  ShowReceptor(currentIndex + 1);
  ShowReceptor(currentIndex + 2);
}

void GuidanceLine::PlaceStartMarker(engine::Vec2 centre) {
  if (!pointerStart || path.empty()) return;
  pointerStart->rect().anchoredPosition = centre;
  if (engine::Node* guide = pointerStart->find("guide"))
    guide->rect().anchoredPosition = path.front() - centre;
}

void GuidanceLine::SetActiveLines(bool bActive) {
  for (const auto& line : lines)
    if (line) line->SetAsRaycastTarget(bActive);
}

void GuidanceLine::SetCurrentLine(LineTouchReceptor& ltr) {
  const auto found = indexDict.find(&ltr.node());
  if (found == indexDict.end()) return;
  const int a = found->second;
  // Only the next receptor in order advances the stroke.
  if (a - currentIndex > 1) return;
  currentIndex = a;
  // Going on past the start is a try at this stroke, whenever the press began.
  if (a > 0) attempt = true;
  engine::Log::info("Current Index " + std::to_string(a));
  if (a + 1 == static_cast<int>(lines.size())) {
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
  pendingSave = {};
  if (rawImageDrawer) rawImageDrawer->SaveState();
}

bool GuidanceLine::SavePendingState() {
  if (!pendingSave) return false;
  stopRoutine(pendingSave);
  pendingSave = {};
  if (rawImageDrawer) rawImageDrawer->SaveState();
  return true;
}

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
