#include "app/writing/MarkerPlacement.h"

#include <algorithm>
#include <cmath>

#include "app/writing/GlyphInk.h"

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// What a marker may hide of a dot's or a mark's ink, measured on the coarse
// cells of GlyphInk; the strokes check holds the real ink to a larger limit.
constexpr float kHiddenShare = 0.02f;
// The places tried round the start: rings this far apart, out to the last.
constexpr float kRingStep = 12;
constexpr float kFarthest = 220;
constexpr int kDirections = 24;

// Ink that a marker must keep off: the dots and marks, each on its own.
struct Keep {
  std::vector<std::vector<Vec2>> pieces;  // in the exercise's units
  std::vector<Vec2> body;
};

std::vector<Vec2> placed(const std::vector<Vec2>& unitCells, const MarkerPlacement::Glyph& glyph) {
  std::vector<Vec2> cells;
  cells.reserve(unitCells.size());
  for (const Vec2& unit : unitCells) cells.push_back(glyph.min + (glyph.max - glyph.min) * unit);
  return cells;
}

Keep keepOf(const MarkerPlacement::Form& form) {
  Keep keep;
  if (form.letter.ink)
    for (size_t i = 0; i < form.letter.ink->pieces.size(); ++i) {
      std::vector<Vec2> cells = placed(form.letter.ink->pieces[i].cells, form.letter);
      if (i == 0) keep.body = std::move(cells);
      else keep.pieces.push_back(std::move(cells));
    }
  if (form.mark.ink)
    for (const GlyphInk::Piece& piece : form.mark.ink->pieces)
      keep.pieces.push_back(placed(piece.cells, form.mark));
  return keep;
}

float shareWithin(const std::vector<Vec2>& cells, Vec2 centre, float radius) {
  if (cells.empty()) return 0;
  int inside = 0;
  for (const Vec2& cell : cells) inside += (cell - centre).length() <= radius ? 1 : 0;
  return static_cast<float>(inside) / cells.size();
}

class Judge {
 public:
  Judge(const MarkerPlacement::Form& form, const MarkerPlacement::Stroke& stroke, const Keep& keep)
      : form_(form), stroke_(stroke), keep_(keep), radius_(form.markerSize / 2) {}

  // How badly a marker at CENTRE breaks the rules; 0 when it keeps them all.
  float faults(Vec2 centre) const {
    float fault = 0;
    for (const auto& piece : keep_.pieces)
      fault = std::max(fault, shareWithin(piece, centre, radius_) - kHiddenShare);
    const float ringGap = (centre - stroke_.end).length() - radius_ - stroke_.endSize / 2;
    if (ringGap < 0) fault += -ringGap / radius_;
    const Vec2 half = form_.area * 0.5f;
    const float outside =
        std::max(std::abs(centre.x) + radius_ - half.x, std::abs(centre.y) + radius_ - half.y);
    if (outside > 0) fault += outside / radius_;
    return std::max(0.0f, fault);
  }

  // How much of the marker's own area the letter's body fills.
  float bodyHidden(Vec2 centre) const {
    if (keep_.body.empty()) return 0;
    int inside = 0;
    for (const Vec2& cell : keep_.body) inside += (cell - centre).length() <= radius_ ? 1 : 0;
    const Vec2 size = form_.letter.max - form_.letter.min;
    const float cellArea = size.x / form_.letter.ink->columns * (size.y / form_.letter.ink->rows);
    return inside * cellArea / (kPi * radius_ * radius_);
  }

 private:
  const MarkerPlacement::Form& form_;
  const MarkerPlacement::Stroke& stroke_;
  const Keep& keep_;
  float radius_;
};

Vec2 normalised(Vec2 v, Vec2 otherwise) {
  const float size = v.length();
  return size > 1e-4f ? v * (1 / size) : otherwise;
}

// Behind the start; for a dot, away from the middle of the letter.
Vec2 preferredWay(const MarkerPlacement::Form& form, const MarkerPlacement::Stroke& stroke) {
  const Vec2 start = stroke.way.front();
  if (stroke.way.size() < 2)
    return normalised(start - (form.letter.min + form.letter.max) * 0.5f, {0, 1});
  const Vec2 ahead = stroke.way[std::min<size_t>(2, stroke.way.size() - 1)];
  return normalised(start - ahead, {1, 0});
}

Vec2 place(const MarkerPlacement::Form& form, const MarkerPlacement::Stroke& stroke,
           const Keep& keep) {
  const Judge judge(form, stroke, keep);
  const Vec2 start = stroke.way.front();
  const bool dot = stroke.way.size() < 2;
  if (!dot && judge.faults(start) == 0) return start;
  const Vec2 way = preferredWay(form, stroke);
  const float wayAngle = std::atan2(way.y, way.x);
  Vec2 leastFaulty = start;
  float leastFaults = judge.faults(start) + (dot ? 1 : 0);
  for (float distance = kRingStep; distance <= kFarthest; distance += kRingStep) {
    Vec2 best;
    float bestScore = -1;
    // The preferred way first, then turning from it either side in turn.
    for (int i = 0; i < kDirections; ++i) {
      const float turn = 2 * kPi / kDirections * static_cast<float>((i + 1) / 2) * (i % 2 ? 1 : -1);
      const float angle = wayAngle + turn;
      const Vec2 centre = start + Vec2{std::cos(angle), std::sin(angle)} * distance;
      const float faults = judge.faults(centre);
      if (faults > 0) {
        if (faults < leastFaults) {
          leastFaults = faults;
          leastFaulty = centre;
        }
        continue;
      }
      const float score = std::abs(turn) / kPi + judge.bodyHidden(centre);
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        best = centre;
      }
    }
    if (bestScore >= 0) return best;
  }
  return leastFaulty;
}

}  // namespace

std::vector<Vec2> MarkerPlacement::startMarkers(const Form& form) {
  const Keep keep = keepOf(form);
  std::vector<Vec2> centres;
  for (const Stroke& stroke : form.strokes)
    centres.push_back(stroke.way.empty() ? Vec2{} : place(form, stroke, keep));
  return centres;
}
