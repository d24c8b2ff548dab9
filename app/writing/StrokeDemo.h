#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GuidanceLine;
class LetterTracing;
class RawImageDrawer;

// Shows a child how strokes go: a pen travels each, in order, from its start
// to its end at a child's pace, painting the way as it goes (a dot: a touch).
// With the markers, each stroke's pop up while the pen is on it. The exercise
// wipes the paint when it ends. A press stops it: the child wants to trace.
class StrokeDemo : public engine::ComponentOf<StrokeDemo> {
 public:
  // A node of the exercise, on top, hidden but while playing.
  engine::Ref<engine::Node> pen;
  float unitsPerSecond = 360;

  void awake() override;
  void update() override;

  void Play(const std::vector<engine::Ref<GuidanceLine>>& lines, bool withMarkers);
  // Ends it at once; the exercise hears that it was stopped.
  void Stop();
  bool IsPlaying() const { return playing; }

  void visitFields(engine::FieldVisitor& visitor) override;

  static constexpr double kMarkerSeconds = 0.55;
  static constexpr double kRestSeconds = 0.35;

 private:
  engine::Routine Run(std::vector<engine::Ref<GuidanceLine>> lines, bool withMarkers);
  engine::Routine Travel(GuidanceLine& line);
  void Finish(bool stopped);
  void MovePen(engine::Vec2 at);

  engine::Ref<LetterTracing> manager;
  engine::Ref<RawImageDrawer> rawImageDrawer;
  engine::RoutineHandle routine;
  bool playing = false;
  // The stroke whose markers the demonstration popped up, to put them away.
  engine::Ref<GuidanceLine> showing;
};
