#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

class LetterTracing;
class LineTouchReceptor;
class RawImageDrawer;

// One stroke of a tracing exercise: its start and end markers and the touch
// receptors along its path, which the pointer must pass in order without
// lifting. Lifting early undoes the stroke's paint and restarts it; the last
// receptor finishes it.
//
//   state    isActive  shows                              left by
//   waiting  false     nothing                            SetActive(true)
//   tracing  true      both markers, the next receptor    last receptor: done;
//                      and the one after it               release before: undo, tracing
//   done     false     nothing (markers shrink away)      SetActive(true) through a reset
class GuidanceLine : public engine::ComponentOf<GuidanceLine> {
 public:
  engine::Ref<engine::Node> pointerStart;
  engine::Ref<engine::Node> pointerEnd;
  std::vector<engine::Ref<LineTouchReceptor>> lines;
  // The stroke's way from its start to its end, a few units apart, in this
  // node's units (a dot: its one point): what a demonstration follows.
  std::vector<engine::Vec2> path;

  void awake() override;
  // The release check.
  void update() override;

  void SetActive(bool bActive);
  void Reset();
  bool IsActive() const { return isActive; }
  void SetCurrentLine(LineTouchReceptor& ltr);
  void SetActiveLines(bool bActive);
  // Moves the start marker to CENTRE (this node's units); its guide stays on the way.
  void PlaceStartMarker(engine::Vec2 centre);
  // Pops the markers in, or shrinks them away, as SetActive does, but
  // leaving the stroke as it is: for a demonstration.
  void ShowMarkers(bool shown);
  // The start marker beats a few times: start here.
  void Pulse();
  // Tries at the stroke undone since it came up.
  int Misses() const { return misses; }

  // Takes the snapshot that finishing this stroke scheduled, if it has not been
  // taken yet; true if it was pending.
  bool SavePendingState();

  void visitFields(engine::FieldVisitor& visitor) override;

 private:
  static constexpr double kSaveDelay = 0.01;
  static constexpr float kMarkerSeconds = 0.5f;
  static constexpr float kWobbleDegrees = 14;
  static constexpr float kWobbleSeconds = 0.5f;
  static constexpr int kPulses = 4;
  static constexpr float kPulseSeconds = 0.7f;
  static constexpr float kPulseGrowth = 0.25f;

  void Missed();
  // The start marker sways side to side: not like that.
  void Wobble();
  void StopPulse();
  void ShowReceptor(int index);
  void HideReceptors();
  void PopIn(engine::Node& marker);
  void ShrinkAway(engine::Node& marker);
  engine::Routine SaveAfterStroke();

  // Identity of each receptor's node; never dereferenced.
  std::unordered_map<const engine::Node*, int> indexDict;
  bool isActive = false;
  bool isComplete = false;
  int currentIndex = -1;
  bool isMouseDown = false;
  // The press under way is a try at this stroke: it began while the stroke was
  // up, or went on past its first receptor. Lifted unfinished, it is undone.
  bool attempt = false;
  // The try's press was on the exercise (not on a button beside it), or it
  // went on past the first receptor: lifted unfinished, it is a miss.
  bool onTheLetter = false;
  bool wentOn = false;
  int misses = 0;
  bool pulsing = false;
  uint64_t activeSince = 0;  // the frame SetActive last ran in
  engine::Ref<LetterTracing> manager;
  engine::Ref<RawImageDrawer> rawImageDrawer;
  engine::RoutineHandle pendingSave;
};
