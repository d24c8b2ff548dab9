#pragma once

#include <string>
#include <vector>

#include "app/writing/GuidanceLine.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/LineTouchReceptor.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/host/Player.h"

namespace tracing_test {

// The centre of a node as drawn, in screen pixels.
inline engine::Vec2 centreOf(const engine::Node& node) {
  engine::Vec2 centre;
  for (const engine::Vec3& corner : node.rect().worldCorners())
    centre = centre + corner.xy() * 0.25f;
  return centre;
}

inline engine::Vec2 receptorAt(const GuidanceLine& line, int index) {
  return centreOf(line.lines.at(index)->node());
}

inline std::vector<bool> shownReceptors(const GuidanceLine& line) {
  std::vector<bool> shown;
  for (const auto& receptor : line.lines) shown.push_back(receptor->node().activeSelf());
  return shown;
}

// Presses (unless PRESSED already) on the stroke's first receptor and drags
// through the centres of receptors up to LAST, a frame a half step; lifts if LIFT.
inline void traceStroke(engine::Player& player, const GuidanceLine& line, bool lift = true,
                        int last = -1, bool pressed = false) {
  if (last < 0) last = static_cast<int>(line.lines.size()) - 1;
  const engine::Vec2 first = receptorAt(line, 0);
  if (pressed) player.move(first);
  else player.press(first);
  for (int i = 1; i <= last; ++i) {
    const engine::Vec2 from = receptorAt(line, i - 1), to = receptorAt(line, i);
    player.move(lerp(from, to, 0.5f));
    player.move(to);
  }
  if (lift) player.release();
}

// Every stroke of the exercise in order, lifting after each.
inline void traceAll(engine::Player& player, const LetterTracing& tracing) {
  for (const auto& line : tracing.guidanceLines) traceStroke(player, *line);
}

}  // namespace tracing_test
