#pragma once

#include <vector>

#include "engine/core/Component.h"

class FeedbackSpeaker;
class GuidanceLine;
class LatihanMenulis2;
class RawImageDrawer;
class StrokeDemo;

namespace engine {
class Image;
}  // namespace engine

// One tracing exercise: one letter with one vowel mark, traced stroke by
// stroke on its own canvas. After the last stroke the canvas is filled, three
// stars pop up one after another, and a second later the tracing practice
// moves on. Its strokes can be shown first (a demonstration, StrokeDemo), and
// a stroke missed three times is shown again, its start marker beating.
class LetterTracing : public engine::ComponentOf<LetterTracing> {
 public:
  engine::Ref<engine::Node> star1;
  engine::Ref<engine::Node> star2;
  engine::Ref<engine::Node> star3;
  std::vector<engine::Ref<GuidanceLine>> guidanceLines;
  // The faint letter under the canvas: hidden once the canvas is filled, so
  // the finished letter shows in the brush colour alone. Optional.
  engine::Ref<engine::Node> letterShape;
  // The glyphs of the form and where their unit boxes lie, for placing the
  // start markers off their dots and marks when the exercise wakes.
  engine::Ref<engine::Image> letterImage;
  engine::Ref<engine::Image> markImage;
  engine::Vec2 letterMin, letterMax, markMin, markMax;
  // Shows every stroke before the first is up for the finger (set on a copy
  // before it starts).
  bool demonstrateOnStart = false;

  void start() override;

  void GuidanceComplete();
  void AllComplete();
  void Reset();

  // Takes any snapshot that a finished stroke still has due; see GuidanceLine.
  void SavePendingState();
  // Puts each stroke's start marker where it hides no dot or mark
  // (MarkerPlacement): ahead, on a copy made ready off the scene, or at start.
  void PlaceStartMarkers();
  // Paints the whole of the dot that LINE, a dot's stroke, was finished on:
  // a brush stamp leaves the corners of a large dot bare.
  void PaintDot(const GuidanceLine& line);

  // Shows every stroke in turn, then the one being traced comes up again;
  // nothing once the form is done.
  void Demonstrate();
  // The finger is on a stroke: a demonstration in progress gives way at once.
  void InterruptDemonstration();
  // STOPPED: by the finger, or by a reset.
  void DemonstrationEnded(bool stopped);
  // LINE's MISSES-th try was undone: a soft sound, and every third time the
  // stroke is shown again.
  void StrokeMissed(GuidanceLine& line, int misses);
  // Whether a screen point lies on the exercise.
  bool Covers(engine::Vec2 screen) const;

  void visitFields(engine::FieldVisitor& visitor) override;

  static constexpr float kStarSeconds = 0.5f;
  static constexpr double kHandOverSeconds = 1;
  static constexpr int kHelpAfterMisses = 3;

 private:
  void PopStar(int index);
  engine::Routine HandOver();

  int currentIndex = 0;
  bool startMarkersPlaced = false;
  engine::Ref<RawImageDrawer> rawImageDrawer;
  engine::Ref<LatihanMenulis2> latihanMenulis;
  engine::Ref<StrokeDemo> demo;
  engine::Ref<FeedbackSpeaker> feedback;  // none: misses are silent
  // What the demonstration playing shows: every stroke, or one to help with.
  bool showingAll = false;
  engine::Ref<GuidanceLine> helping;
};
