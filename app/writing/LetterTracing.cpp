/*
 * Leads the child through a form's strokes one at a time. start, or the end of a full
 * demonstration, switches on the stroke at currentIndex; GuidanceComplete switches it off and
 * moves to the next. After the last one AllComplete fills the canvas and reports the form, the
 * stars pop in a chain, and HandOver asks for what follows. Demonstrations paint on the same
 * canvas: showingAll marks one of the whole form, helping holds the stroke of a single one, and
 * DemonstrationEnded uses the two to decide how tracing resumes.
 */
#include "app/writing/LetterTracing.h"

#include <algorithm>

#include "app/audio/FeedbackSpeaker.h"
#include "app/writing/GlyphInk.h"
#include "app/writing/GuidanceLine.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/MarkerPlacement.h"
#include "app/writing/RawImageDrawer.h"
#include "app/writing/ShapeMask.h"
#include "app/writing/StrokeDemo.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "tween/Tweens.h"

void LetterTracing::start() {
  rawImageDrawer = getComponentInChildren<RawImageDrawer>();
  latihanMenulis = engine::findObjectOfType<LatihanMenulis2>();
  demo = getComponentInChildren<StrokeDemo>();
  feedback = engine::findObjectOfType<FeedbackSpeaker>(true);
  // Placing works from the ink of both pictures, so it is not repeated once startMarkersPlaced is
  // set.
  if (!startMarkersPlaced) PlaceStartMarkers();
  for (const auto& star : {star1, star2, star3})
    if (star) star->rect().localScale = {0, 0, 0};
  // One or the other: after a demonstration it is DemonstrationEnded that switches the first
  // stroke on.
  if (demonstrateOnStart && demo && !guidanceLines.empty()) Demonstrate();
  else if (!guidanceLines.empty() && guidanceLines[currentIndex])
    guidanceLines[currentIndex]->SetActive(true);
}

void LetterTracing::Demonstrate() {
  const int count = static_cast<int>(guidanceLines.size());
  if (!demo || demo->IsPlaying() || currentIndex >= count) return;
  // The stroke is put away while the pen draws, so the pointer cannot trace it meanwhile;
  // currentIndex stays, so the same stroke comes back afterwards.
  if (guidanceLines[currentIndex] && guidanceLines[currentIndex]->IsActive())
    guidanceLines[currentIndex]->SetActive(false);
  showingAll = true;
  demo->Play(guidanceLines, true);
}

void LetterTracing::InterruptDemonstration() {
  if (demo && demo->IsPlaying()) demo->Stop();
}

void LetterTracing::DemonstrationEnded(bool stopped) {
  // The pen's paint goes: the canvas is the child's again.
  if (rawImageDrawer) rawImageDrawer->Undo();
  // A full demonstration brings the current stroke back whether it ran out or was stopped. A
  // single stroke's help never switched it off, so it only gets a pulse, and only if shown to its
  // end.
  if (showingAll) {
    showingAll = false;
    if (currentIndex < static_cast<int>(guidanceLines.size()) && guidanceLines[currentIndex])
      guidanceLines[currentIndex]->SetActive(true);
  } else if (helping && !stopped) {
    helping->Pulse();
  }
  helping = {};
}

// Help comes at each multiple of kHelpAfterMisses: if that were 2, at misses 2, 4 and 6. When a
// demonstration is playing at that moment the help is dropped, and the next multiple is the next
// chance.
void LetterTracing::StrokeMissed(GuidanceLine& line, int misses) {
  if (feedback) feedback->Miss();
  if (misses % kHelpAfterMisses != 0 || !demo || demo->IsPlaying()) return;
  helping = &line;
  demo->Play({&line}, false);
}

// Corners 0 and 2 lie opposite each other; sorting their coordinates makes the test hold for a
// mirrored rectangle too. Points on the edge count as inside.
bool LetterTracing::Covers(engine::Vec2 screen) const {
  const auto corners = rect().worldCorners();
  const engine::Vec3 low = corners[0], high = corners[2];
  return screen.x >= std::min(low.x, high.x) && screen.x <= std::max(low.x, high.x) &&
         screen.y >= std::min(low.y, high.y) && screen.y <= std::max(low.y, high.y);
}

void LetterTracing::GuidanceComplete() {
  const int count = static_cast<int>(guidanceLines.size());
  // A call after the last stroke does nothing, so AllComplete is not run a second time before a
  // Reset.
  if (currentIndex >= count) return;
  if (guidanceLines[currentIndex]) guidanceLines[currentIndex]->SetActive(false);
  ++currentIndex;
  if (currentIndex < count) {
    if (guidanceLines[currentIndex]) guidanceLines[currentIndex]->SetActive(true);
  } else {
    AllComplete();
  }
}

void LetterTracing::AllComplete() {
  engine::Log::info("All Complete!");
  if (rawImageDrawer) rawImageDrawer->Fill();
  if (letterShape) letterShape->setActive(false);
  if (latihanMenulis) latihanMenulis->FormFinished();
  PopStar(0);
}

// Each star pops when the one before it is up; the hand-over follows the last.
void LetterTracing::PopStar(int index) {
  const engine::Ref<engine::Node> stars[] = {star1, star2, star3};
  if (index == 3) {
    // Hidden behind the picker meanwhile, the exercise hands nothing over.
    if (node().activeInHierarchy()) startRoutine(HandOver());
    return;
  }
  // A star that is not set is passed over at once; with none set, the chain runs straight through
  // to the hand-over.
  if (!stars[index]) {
    PopStar(index + 1);
    return;
  }
  tween::scale(stars[index]->rect(), engine::Vec3::one(), kStarSeconds)
      .setEase(tween::Ease::OutBounce)
      .onComplete(*this, [this, index] { PopStar(index + 1); });
}

engine::Routine LetterTracing::HandOver() {
  co_await engine::waitSeconds(kHandOverSeconds);
  if (latihanMenulis) latihanMenulis->OnComplete();
}

void LetterTracing::Reset() {
  // Whatever was being shown gives way to a fresh start.
  showingAll = false;
  // Both marks are cleared before the demonstration is stopped, so that its end neither switches a
  // stroke on nor pulses one.
  helping = {};
  InterruptDemonstration();
  currentIndex = 0;
  // All strokes go off before the first comes on, so whichever was being traced does not stay
  // active beside it.
  for (const auto& line : guidanceLines)
    if (line) line->SetActive(false);
  if (!guidanceLines.empty() && guidanceLines[0]) guidanceLines[0]->SetActive(true);
  if (rawImageDrawer) rawImageDrawer->ResetCanvas();
  // The fill hid the letter's shape; a white canvas needs it again.
  if (letterShape) letterShape->setActive(true);
}

// Gives up without moving any marker if a picture, a stroke or one of its markers is missing;
// startMarkersPlaced then stays false. The end markers go in as they stand, and only the start
// markers are moved.
void LetterTracing::PlaceStartMarkers() {
  if (!letterImage || !markImage) return;
  MarkerPlacement::Form form;
  for (const auto& line : guidanceLines) {
    if (!line || !line->pointerEnd || !line->pointerStart) return;
    const engine::RectTransform& end = line->pointerEnd->rect();
    form.strokes.push_back({line->path, end.anchoredPosition, end.sizeDelta.x});
  }
  form.letter = {GlyphInk::of(letterImage->sprite), letterMin, letterMax};
  form.mark = {GlyphInk::of(markImage->sprite), markMin, markMax};
  // The first stroke's start marker gives the size used for all of them.
  form.markerSize = guidanceLines.empty() ? 0 : guidanceLines[0]->pointerStart->rect().sizeDelta.x;
  form.area = rect().sizeDelta;
  const std::vector<engine::Vec2> centres = MarkerPlacement::startMarkers(form);
  // Relies on one centre per stroke, in the order the strokes were added above.
  for (size_t i = 0; i < guidanceLines.size(); ++i) guidanceLines[i]->PlaceStartMarker(centres[i]);
  startMarkersPlaced = true;
}

// Takes the first point of the path from the stroke's own units to the screen and on to a canvas
// pixel, then paints the mask's whole open region there. The same pixel indexes both, so mask and
// canvas must share one grid.
void LetterTracing::PaintDot(const GuidanceLine& line) {
  const ShapeMask* mask = getComponentInChildren<ShapeMask>();
  if (!mask || !rawImageDrawer || line.path.empty()) return;
  const engine::Vec2 dot = line.path.front();
  const engine::Vec2 screen = line.rect().worldMatrix().transformPoint({dot.x, dot.y, 0}).xy();
  const RawImageDrawer::Pixel at = rawImageDrawer->CanvasPixel(screen);
  rawImageDrawer->PaintPixels(mask->openRegion(at.x, at.y));
}

// Asks every stroke and not just the current one: a snapshot falls due when a stroke is finished,
// and by then currentIndex may have moved on.
void LetterTracing::SavePendingState() {
  for (const auto& line : guidanceLines)
    if (line) line->SavePendingState();
}

void LetterTracing::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("star1", star1);
  visitor.field("star2", star2);
  visitor.field("star3", star3);
  visitor.field("guidanceLines", guidanceLines);
  visitor.field("letterShape", letterShape);
  visitor.field("letterImage", letterImage);
  visitor.field("markImage", markImage);
  visitor.field("letterMin", letterMin);
  visitor.field("letterMax", letterMax);
  visitor.field("markMin", markMin);
  visitor.field("markMax", markMax);
  visitor.field("currentIndex", currentIndex);
}
