#include "app/writing/LineTouchReceptor.h"

#include "app/writing/GuidanceLine.h"
#include "engine/ui/Image.h"

void LineTouchReceptor::start() {
  guidanceLine = getComponentInParent<GuidanceLine>();
  myImage = getComponent<engine::Image>();
}

void LineTouchReceptor::SetAsRaycastTarget(bool b) {
  // A stroke switches its receptors while it is being created, before they start.
  if (!myImage) myImage = getComponent<engine::Image>();
  if (myImage) myImage->raycastTarget = b;
}

void LineTouchReceptor::onPointerDown(const engine::PointerEventData& event) { Report(event); }

void LineTouchReceptor::onPointerEnter(const engine::PointerEventData& event) { Report(event); }

void LineTouchReceptor::Report(const engine::PointerEventData& event) {
  // Pointer events come before starts within a frame, so one shown in the
  // previous frame may hear the pointer before it has started.
  if (!guidanceLine) guidanceLine = getComponentInParent<GuidanceLine>();
  // Held at that point of its path; a down event always is, so a quick tap counts.
  if (guidanceLine && guidanceLine->IsActive() && event.held) guidanceLine->SetCurrentLine(*this);
}
