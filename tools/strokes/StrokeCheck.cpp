/*
 * Judges whether hand-made tracing strokes fit the letters and marks they are drawn for. checkAll
 * takes each chosen letter with each mark form through lay, which places strokes and receptors
 * over the glyphs' ink, then measure, which reduces the layout to worst-case figures, and faults,
 * which compares those with the limits and words the complaints. The ink maps behind a glyph are
 * computed once and kept in the object, and a laid form points into them, so it must not outlive
 * its check. Stroke numbers run over the letter's strokes first and the mark's after, counted from
 * 0 inside and from 1 in messages.
 */
#include "tools/strokes/StrokeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "app/reading/LetterTable.h"
#include "engine/gfx/Sprite.h"

using engine::distanceToSegment;
using engine::Vec2;

namespace {

// Between sample points along a path, and the steps of the receptor walks.
constexpr float kSampleStep = 2;
// Runs along a path are counted in these steps, so receptor gaps and catches come out as whole
// units.
constexpr float kWalkStep = 1;
// A normal tracing drag: about 15 cm a second on a phone, 2400 screen pixels,
// which at 60 frames a second is this far a frame.
constexpr float kFrameDrag = 40;
// A point this share of the brush off the ink still lays most of the brush on
// the letter, and lies about where the paint stops showing past the ink.
constexpr float kOffInkShare = 0.2f;

// The path continued straight on past its ends, as a finger overshoots them.
Vec2 pointOn(const StrokePath& path, float along) {
  // ALONG is negative here, so the product points backwards: -5 lies 5 units before the start, in
  // line with the opening direction.
  if (along < 0) return path.start() + path.directionAt(0) * along;
  if (along > path.length())
    return path.end() + path.directionAt(path.length()) * (along - path.length());
  return path.at(along);
}

// The pieces of some stroke paths, sorted into square buckets a brush radius
// wide, so that finding the paint near a point looks at a few pieces only.
class BrushCover {
 public:
  // Enters each piece in all buckets that its box, widened by the radius, touches. A point within
  // the radius of a piece therefore finds it in the point's own bucket, and covers need not look
  // at neighbouring ones.
  BrushCover(const std::vector<TracingTemplate::PlacedStroke>& strokes, size_t first, size_t end,
             float radius)
      : radius_(radius) {
    for (size_t s = first; s < end; ++s) {
      const std::vector<Vec2>& line = strokes[s].path.polyline();
      for (size_t i = 0; i < line.size(); ++i) {
        // The first turn pairs the first point with itself, so that a stroke of a single point, a
        // dot, still lays paint.
        const Vec2 a = line[i == 0 ? 0 : i - 1], b = line[i];
        const int x0 = bucket(std::min(a.x, b.x) - radius),
                  x1 = bucket(std::max(a.x, b.x) + radius);
        const int y0 = bucket(std::min(a.y, b.y) - radius),
                  y1 = bucket(std::max(a.y, b.y) + radius);
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) buckets_[{x, y}].push_back({a, b});
      }
    }
  }

  bool covers(Vec2 point) const {
    const auto found = buckets_.find({bucket(point.x), bucket(point.y)});
    if (found == buckets_.end()) return false;
    for (const auto& [a, b] : found->second)
      if (distanceToSegment(point, a, b) <= radius_) return true;
    return false;
  }

 private:
  // floor and not a plain cast, which would round -0.5 to 0 and merge the buckets on both sides of
  // zero.
  int bucket(float units) const { return static_cast<int>(std::floor(units / radius_)); }

  float radius_;
  std::map<std::pair<int, int>, std::vector<std::pair<Vec2, Vec2>>> buckets_;
};

// How far the path runs inside RECEPTOR either side of ALONG; with ENDS, not
// past the stroke's end, where the finger stops.
float runInside(const StrokePath& path, const StrokeCheck::Receptor& receptor, float along,
                bool ends) {
  // Bounds the walk in each direction for a path that stays inside: half sizes of 50 and 30 allow
  // 200 units each way.
  const float limit = 4 * std::max(receptor.halfSize.x, receptor.halfSize.y);
  float run = 0;
  for (const float way : {1.0f, -1.0f})
    for (float step = kWalkStep; step <= limit; step += kWalkStep) {
      if (ends && along + way * step > path.length()) break;
      // The walk ends at the first step outside, so a path that leaves the receptor and comes back
      // adds nothing for its second visit.
      if (!receptor.contains(pointOn(path, along + way * step))) break;
      run += kWalkStep;
    }
  return run;
}

// The longest stretch of path from FROM to TO outside both receptors.
float longestOutside(const StrokePath& path, float from, float to, const StrokeCheck::Receptor& a,
                     const StrokeCheck::Receptor& b) {
  float longest = 0, run = 0;
  for (float along = from; along <= to; along += kWalkStep) {
    const Vec2 point = path.at(along);
    // Starts again at 0 as soon as a point lies in either receptor, so stretches are not added up:
    // 7 steps outside, one inside and 5 outside give 7.
    run = a.contains(point) || b.contains(point) ? 0 : run + kWalkStep;
    longest = std::max(longest, run);
  }
  return longest;
}

// POLYGON cut to the side of the line from A to B where C lies.
std::vector<Vec2> clip(const std::vector<Vec2>& polygon, Vec2 a, Vec2 b, Vec2 c) {
  // Positive on C's side of the line. The sign is taken from C itself, so callers need not care
  // which way round the outline runs.
  const auto side = [&](Vec2 p) {
    const Vec2 ab = b - a, ap = p - a, ac = c - a;
    const float sign = ab.x * ac.y - ab.y * ac.x > 0 ? 1.0f : -1.0f;
    return sign * (ab.x * ap.y - ab.y * ap.x);
  };
  std::vector<Vec2> kept;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) kept.push_back(p);
    // Where a side crosses the line, the crossing point is added in proportion to the two
    // distances: with 3 and -1 it lies three quarters of the way from P to Q.
    if ((sp >= 0) != (sq >= 0)) kept.push_back(lerp(p, q, sp / (sp - sq)));
  }
  return kept;
}

// The shoelace formula; taking the absolute value makes the direction round the polygon
// irrelevant.
float area(const std::vector<Vec2>& polygon) {
  float twiceArea = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    twiceArea += p.x * q.y - q.x * p.y;
  }
  return std::abs(twiceArea) / 2;
}

// Where a touch resting in FINISHED lies in every one of RECEPTORS.
float commonArea(const StrokeCheck::Receptor& finished,
                 const std::vector<StrokeCheck::Receptor>& receptors) {
  // Starts with the finished receptor and cuts it by each side of each other receptor, keeping the
  // side where that receptor's centre lies. This holds because the outlines are convex. With no
  // receptors given, the whole of the finished one remains.
  std::vector<Vec2> region = finished.outline();
  for (const StrokeCheck::Receptor& r : receptors) {
    const std::vector<Vec2> c = r.outline();
    for (size_t i = 0; i < c.size() && !region.empty(); ++i)
      region = clip(region, c[i], c[(i + 1) % c.size()], r.centre);
  }
  // Fewer than three corners enclose nothing, as when the receptors do not overlap.
  return region.size() < 3 ? 0 : area(region);
}

// The area two discs share, of radii A and B with centres DISTANCE apart.
float lensArea(float a, float b, float distance) {
  constexpr float kPi = 3.14159265f;
  if (distance >= a + b) return 0;
  // The smaller disc lies wholly inside the larger, so it is shared in full. This also catches
  // equal centres, which would divide by zero below.
  if (distance <= std::abs(a - b)) return kPi * std::min(a, b) * std::min(a, b);
  // Half the angle under which the common chord is seen from the first centre, by the law of
  // cosines. Rounding can push the cosine just past 1, where acos has no answer, hence the clamp.
  const float alpha = std::acos(
      std::clamp((distance * distance + a * a - b * b) / (2 * distance * a), -1.0f, 1.0f));
  const float beta = std::acos(
      std::clamp((distance * distance + b * b - a * a) / (2 * distance * b), -1.0f, 1.0f));
  // Adds one circular segment from each disc. Two discs of radius 1 with centres 1 apart give
  // angles of 60 degrees and about 0.61 each, 1.23 together.
  return a * a * (alpha - std::sin(2 * alpha) / 2) + b * b * (beta - std::sin(2 * beta) / 2);
}

// A negative stroke number means that none was to blame, and leaves the message without a label.
std::string strokeLabel(int stroke) {
  return stroke < 0 ? "" : " (stroke " + std::to_string(stroke + 1) + ")";
}

// PATTERN must take exactly one double. Text that does not fit the 64 bytes is cut off.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

// A round receptor is tested by distance. Any other is tested in its own frame, along its
// direction and across it, so the direction must have length 1 for the half sizes to hold. The rim
// counts as inside.
bool StrokeCheck::Receptor::contains(Vec2 point) const {
  const Vec2 d = point - centre;
  if (round) return d.length() <= halfSize.x;
  const Vec2 across{-direction.y, direction.x};
  return std::abs(dot(d, direction)) <= halfSize.x && std::abs(dot(d, across)) <= halfSize.y;
}

// Gives the widest gap between the two outlines' shadows over all axes; a negative result means
// they overlap, by that depth. For receptors lying corner to corner it can be less than the true
// distance, never more.
float StrokeCheck::Receptor::separation(const Receptor& a, const Receptor& b) {
  // Separating axes: the normals of either outline's sides.
  const std::vector<Vec2> outlines[] = {a.outline(), b.outline()};
  const auto extent = [](const std::vector<Vec2>& outline, Vec2 axis) {
    float low = Figures::kNone, high = -Figures::kNone;
    for (const Vec2& p : outline) {
      low = std::min(low, dot(p, axis));
      high = std::max(high, dot(p, axis));
    }
    return std::pair{low, high};
  };
  float apart = -Figures::kNone;
  for (const auto& outline : outlines)
    for (size_t i = 0; i < outline.size(); ++i) {
      const Vec2 side = outline[(i + 1) % outline.size()] - outline[i];
      const float size = side.length();
      // A side of no length has no normal, and dividing by its size would spoil the axis.
      if (size <= 0) continue;
      const Vec2 axis{side.y / size, -side.x / size};
      const auto [lowA, highA] = extent(outlines[0], axis);
      const auto [lowB, highB] = extent(outlines[1], axis);
      // Either outline may come first on the axis. Shadows of 0 to 10 and 14 to 20 give 4, and 0
      // to 10 and 8 to 20 give -2.
      apart = std::max(apart, std::max(lowB - highA, lowA - highB));
    }
  return apart;
}

// Corners come in order round the shape, since clip, area and separation take neighbouring points
// as sides. The 32 corners of a round receptor lie on its circle, so the outline falls short of it
// by about half a percent at the middle of a side.
std::vector<Vec2> StrokeCheck::Receptor::outline() const {
  if (round) {
    constexpr int kSides = 32;
    std::vector<Vec2> points;
    for (int i = 0; i < kSides; ++i) {
      const float angle = 2 * 3.14159265f * i / kSides;
      points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * halfSize.x);
    }
    return points;
  }
  const Vec2 along = direction * halfSize.x;
  const Vec2 across = Vec2{-direction.y, direction.x} * halfSize.y;
  return {centre + along + across, centre - along + across, centre - along - across,
          centre + along - across};
}

float StrokeCheck::Part::distanceToInk(Vec2 point) const {
  const int margin = Ink::kMargin;
  const InkMap& grid = ink->grid;
  const Vec2 size = box.max - box.min;
  // Units per grid cell. The margin is taken off first, because the box spans the glyph alone and
  // not the empty cells round it.
  const float scaleX = size.x / static_cast<float>(grid.width() - 2 * margin);
  const float scaleY = size.y / static_cast<float>(grid.height() - 2 * margin);
  const float cellX = (point.x - box.min.x) / scaleX + margin;
  const float cellY = (point.y - box.min.y) / scaleY + margin;
  const int x = std::clamp(static_cast<int>(std::floor(cellX)), 0, grid.width() - 1);
  const int y = std::clamp(static_cast<int>(std::floor(cellY)), 0, grid.height() - 1);
  // Beyond the grid, the way to its edge is added on.
  const float beyond = Vec2{cellX - (x + 0.5f), cellY - (y + 0.5f)}.length();
  const float inside = ink->distances[static_cast<size_t>(y) * grid.width() + x];
  return (inside + (beyond > 1 ? beyond : 0)) * scaleX;
}

// Gives the number of the piece of ink under the point, or 0 on paper. The test with at comes
// before the lookup because it also turns away points outside the grid.
int StrokeCheck::Part::pieceAt(Vec2 point) const {
  const int margin = Ink::kMargin;
  const InkMap& grid = ink->grid;
  const Vec2 unit = toUnit(point);
  const int x = static_cast<int>(std::floor(unit.x * (grid.width() - 2 * margin))) + margin;
  const int y = static_cast<int>(std::floor(unit.y * (grid.height() - 2 * margin))) + margin;
  if (!grid.at(x, y)) return 0;
  return ink->pieces[static_cast<size_t>(y) * grid.width() + x];
}

// The body is the piece with the most cells, the lowest number winning a tie. Slot 0 counts the
// paper and is emptied so it cannot win; without any ink the answer is 0.
int StrokeCheck::Part::body() const {
  std::vector<int> sizes(static_cast<size_t>(ink->pieceCount) + 1, 0);
  for (int piece : ink->pieces) ++sizes[static_cast<size_t>(piece)];
  sizes[0] = 0;
  return static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
}

// Walks the thinned cells and gives their centres in laid-out units. PIECES, when given, gets one
// number appended per point, so it should start empty to stay in step. Thinning only takes ink
// away, so the numbers found here are not 0.
std::vector<Vec2> StrokeCheck::Part::skeleton(std::vector<int>* pieces) const {
  std::vector<Vec2> cells;
  const int margin = Ink::kMargin;
  const InkMap& thin = ink->skeleton;
  for (int y = 0; y < thin.height(); ++y)
    for (int x = 0; x < thin.width(); ++x)
      if (thin.at(x, y)) {
        const Vec2 unit{(x - margin + 0.5f) / (thin.width() - 2 * margin),
                        (y - margin + 0.5f) / (thin.height() - 2 * margin)};
        cells.push_back(fromUnit(unit));
        if (pieces) pieces->push_back(ink->pieces[static_cast<size_t>(y) * thin.width() + x]);
      }
  return cells;
}

// Collects all ink cells of each piece, not just the skeleton, so that a share of a piece can be
// counted by area. The body is left out unless asked for.
std::vector<std::vector<Vec2>> StrokeCheck::Part::smallPieces(bool bodyToo) const {
  std::vector<std::vector<Vec2>> pieces(static_cast<size_t>(ink->pieceCount));
  const int margin = Ink::kMargin, largest = body();
  const InkMap& grid = ink->grid;
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x) {
      const int piece = ink->pieces[static_cast<size_t>(y) * grid.width() + x];
      if (piece == 0 || (piece == largest && !bodyToo)) continue;
      const Vec2 unit{(x - margin + 0.5f) / (grid.width() - 2 * margin),
                      (y - margin + 0.5f) / (grid.height() - 2 * margin)};
      pieces[static_cast<size_t>(piece - 1)].push_back(fromUnit(unit));
    }
  // Drops the slot of a body that was left out, so from here on a position in the list no longer
  // tells the piece's number.
  std::erase_if(pieces, [](const auto& piece) { return piece.empty(); });
  return pieces;
}

Vec2 StrokeCheck::Part::fromUnit(Vec2 unit) const { return box.min + (box.max - box.min) * unit; }

// The inverse of fromUnit; the box must have width and height, since both divide.
Vec2 StrokeCheck::Part::toUnit(Vec2 point) const {
  const Vec2 size = box.max - box.min;
  return {(point.x - box.min.x) / size.x, (point.y - box.min.y) / size.y};
}

// Keeps the worse of two values figure by figure, and moves the stroke number along with its
// value. Equal values keep the earlier stroke. Coverage and catch are worse when smaller, gaps and
// shares when larger.
void StrokeCheck::Figures::merge(const Figures& other) {
  if (other.offInk > offInk) {
    offInk = other.offInk;
    offInkStroke = other.offInkStroke;
  }
  letterCoverage = std::min(letterCoverage, other.letterCoverage);
  markCoverage = std::min(markCoverage, other.markCoverage);
  if (other.receptorGap > receptorGap) {
    receptorGap = other.receptorGap;
    gapStroke = other.gapStroke;
  }
  if (other.receptorCatch < receptorCatch) {
    receptorCatch = other.receptorCatch;
    catchStroke = other.catchStroke;
  }
  if (other.separation < separation) {
    separation = other.separation;
    separationStroke = other.separationStroke;
  }
  if (other.twice > twice) {
    twice = other.twice;
    twiceStroke = other.twiceStroke;
  }
  if (other.markerOverInk > markerOverInk) {
    markerOverInk = other.markerOverInk;
    markerOverInkStroke = other.markerOverInkStroke;
  }
  if (other.markerOverRing > markerOverRing) {
    markerOverRing = other.markerOverRing;
    markerOverRingStroke = other.markerOverRingStroke;
  }
  // These two have no size to compare, so the first stroke found stays.
  if (bodyAfterDotStroke < 0) bodyAfterDotStroke = other.bodyAfterDotStroke;
  if (backwardsStroke < 0) backwardsStroke = other.backwardsStroke;
}

StrokeCheck::StrokeCheck(const TracingLook& look) : look_(look) {
  // With a brush of 60 a point may lie 12 units off the ink.
  limits_.offInk = kOffInkShare * static_cast<float>(look.brushSize);
  limits_.frameDrag = kFrameDrag;
}

// Computes a sprite's maps at the first request and hands out the same ones after that, as many
// forms share a glyph. Each Ink sits on the heap behind its own pointer, so the pointers held by
// laid forms stay good when more sprites are added.
const StrokeCheck::Ink& StrokeCheck::inkOf(const std::shared_ptr<engine::Sprite>& sprite) {
  auto& ink = inks_[sprite];
  if (!ink) {
    ink = std::make_unique<Ink>();
    // Without a picture, a glyph of one pixel and no ink: every point lies off it.
    ink->grid = sprite ? InkMap::fromSprite(*sprite, Ink::kMargin)
                       : InkMap(1 + 2 * Ink::kMargin, 1 + 2 * Ink::kMargin);
    // The grid must be filled first, because all three maps below are made from it.
    ink->skeleton = ink->grid.thinned();
    ink->distances = ink->grid.distances();
    ink->pieces = ink->grid.pieces(&ink->pieceCount);
  }
  return *ink;
}

// Places the strokes and turns the layout's receptors, given as distances along a path, into
// shapes with a centre and a direction. The lists run parallel to the layout: receptors[s][i]
// belongs to receptor i of stroke s, which measure relies on.
StrokeCheck::Form StrokeCheck::lay(const TracingTemplate::Glyphs& glyphs,
                                   const TracingStrokeList& letter, const TracingStrokeList& mark,
                                   Huruf::TandaBaca form) {
  Form laid;
  laid.layout = TracingTemplate::layout(glyphs, letter, mark, form, look_);
  laid.letterStrokes = letter.size();
  laid.letter = {&inkOf(glyphs.letter), laid.layout.letter};
  laid.mark = {&inkOf(glyphs.marks[static_cast<size_t>(form)]), laid.layout.mark};
  for (const TracingTemplate::PlacedStroke& stroke : laid.layout.strokes) {
    std::vector<Receptor>& receptors = laid.receptors.emplace_back();
    for (const TracingTemplate::Receptor& r : stroke.receptors) {
      // A round receptor uses half its length as radius both ways; any other takes its width from
      // the look.
      const Vec2 half =
          r.round ? Vec2{r.length / 2, r.length / 2} : Vec2{r.length / 2, look_.receptorWidth / 2};
      receptors.push_back(
          {stroke.path.at(r.along), stroke.path.directionAt(r.along), half, r.round});
    }
  }
  return laid;
}

// The end is added on its own, since the steps rarely land on it: a path of length 5 gives points
// at 0, 2, 4 and 5. A path of no length gives its end alone.
std::vector<Vec2> StrokeCheck::samples(const StrokePath& path) {
  std::vector<Vec2> points;
  for (float along = 0; along < path.length(); along += kSampleStep)
    points.push_back(path.at(along));
  points.push_back(path.end());
  return points;
}

std::vector<bool> StrokeCheck::painted(const Form& form, bool mark,
                                       const std::vector<Vec2>& points) const {
  // Letter strokes fill the list up to letterStrokes and mark strokes the rest, so paint from one
  // part does not count for the other.
  const size_t first = mark ? form.letterStrokes : 0;
  const size_t end = mark ? form.layout.strokes.size() : form.letterStrokes;
  const BrushCover cover(form.layout.strokes, first, end, static_cast<float>(look_.brushSize) / 2);
  std::vector<bool> covered;
  for (const Vec2& point : points) covered.push_back(cover.covers(point));
  return covered;
}

// Piece by piece: a dot without a stroke is a small share of the whole
// skeleton, but has none of its own covered.
float StrokeCheck::coverage(const Form& form, bool mark) const {
  const Part& part = mark ? form.mark : form.letter;
  std::vector<int> pieces;
  const std::vector<Vec2> cells = part.skeleton(&pieces);
  const std::vector<bool> covered = painted(form, mark, cells);
  std::vector<int> cellsOf(static_cast<size_t>(part.ink->pieceCount) + 1, 0);
  std::vector<int> coveredOf(cellsOf.size(), 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    ++cellsOf[static_cast<size_t>(pieces[i])];
    coveredOf[static_cast<size_t>(pieces[i])] += covered[i] ? 1 : 0;
  }
  // Starts at full cover, so a part without any ink, such as a missing mark sprite, raises no
  // complaint.
  float worst = 1;
  // Piece 0 is paper and is passed over. A letter with 200 of 200 body cells covered and 0 of 5 in
  // its dot scores 0, where a count over the whole would give 98 %.
  for (size_t piece = 1; piece < cellsOf.size(); ++piece)
    if (cellsOf[piece] > 0)
      worst = std::min(worst, static_cast<float>(coveredOf[piece]) / cellsOf[piece]);
  return worst;
}

// Returns the first letter stroke that lies on the body although an earlier one lay on another
// piece, or -1 when the order is right.
int StrokeCheck::bodyAfterDot(const Form& form) {
  const int body = form.letter.body();
  bool pastBody = false;
  for (size_t s = 0; s < form.letterStrokes; ++s) {
    // A stroke belongs to the piece most of its points lie on.
    std::map<int, int> votes;
    // Points on paper give piece 0 and cast no vote, so a stroke that strays a little still
    // belongs to its piece.
    for (const Vec2& point : samples(form.layout.strokes[s].path))
      if (const int piece = form.letter.pieceAt(point)) ++votes[piece];
    if (votes.empty()) continue;  // off the ink: a fault of its own
    const int piece = std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
    if (piece != body) pastBody = true;
    else if (pastBody) return static_cast<int>(s);
  }
  return -1;
}

// Compares just the start and end of each stroke, with y up. Running rightwards or upwards alone
// passes; both together do not. A closed loop or a dot has no such way and passes too.
int StrokeCheck::backwards(const Form& form) {
  const auto& strokes = form.layout.strokes;
  for (size_t s = 0; s < strokes.size(); ++s) {
    const Vec2 way = strokes[s].path.end() - strokes[s].path.start();
    if (way.x > 0 && way.y > 0) return static_cast<int>(s);
  }
  return -1;
}

void StrokeCheck::measureMarkers(const Form& form, Figures& figures) const {
  // Gathers what a marker could hide: the letter's pieces apart from its body, and all pieces of
  // the mark, whose largest piece counts as well.
  std::vector<std::vector<Vec2>> pieces = form.letter.smallPieces(false);
  for (auto& piece : form.mark.smallPieces(true)) pieces.push_back(std::move(piece));
  const float start = look_.startSize / 2;
  for (size_t s = 0; s < form.layout.strokes.size(); ++s) {
    const TracingTemplate::PlacedStroke& stroke = form.layout.strokes[s];
    const Vec2 marker = stroke.startMarker, ring = stroke.path.end();
    const TracingTemplate::EndMarker end = TracingTemplate::endMarker(stroke, look_);
    const float outer = end.size / 2;
    // A ring as thick as its radius or thicker has no hole, and is treated as a full disc.
    const float inner = std::max(0.0f, outer - end.thickness);
    for (const auto& piece : pieces) {
      int hidden = 0;
      for (const Vec2& cell : piece) {
        const float fromRing = (cell - ring).length();
        // A cell under both the start marker and the end ring is counted once, so the share cannot
        // pass 1.
        hidden += (cell - marker).length() <= start || (fromRing <= outer && fromRing >= inner);
      }
      const float share = static_cast<float>(hidden) / piece.size();
      if (share > figures.markerOverInk) {
        figures.markerOverInk = share;
        figures.markerOverInkStroke = static_cast<int>(s);
      }
    }
    // The share of the start marker's disc that lies within the ring's outer circle. The hole is
    // not taken off, so a marker sitting inside the ring counts as covered.
    const float under =
        lensArea(start, outer, (marker - ring).length()) / (3.14159265f * start * start);
    if (under > figures.markerOverRing) {
      figures.markerOverRing = under;
      figures.markerOverRingStroke = static_cast<int>(s);
    }
  }
}

// Walks the layout several times and keeps the worst value of each figure with its stroke. The
// comparisons are strict, so the first of equal strokes is named.
StrokeCheck::Figures StrokeCheck::measure(const Form& form) const {
  Figures figures;
  measureMarkers(form, figures);
  const auto& strokes = form.layout.strokes;
  for (size_t s = 0; s < strokes.size(); ++s)
    for (const Vec2& point : samples(strokes[s].path)) {
      // Measured against the part the stroke belongs to, so a mark's stroke gains nothing from
      // running over the letter's ink.
      const float off = form.partOf(s).distanceToInk(point);
      if (off > figures.offInk) {
        figures.offInk = off;
        figures.offInkStroke = static_cast<int>(s);
      }
    }

  figures.letterCoverage = coverage(form, false);
  figures.markCoverage = coverage(form, true);
  figures.bodyAfterDotStroke = bodyAfterDot(form);
  figures.backwardsStroke = backwards(form);

  for (size_t s = 0; s < strokes.size(); ++s) {
    const StrokePath& path = strokes[s].path;
    const std::vector<Receptor>& receptors = form.receptors[s];
    if (path.length() <= 0) continue;  // a dot is tapped
    // Starts at the second receptor, since the first is touched by putting the finger down. A
    // stroke with one receptor has nothing to pass and leaves these figures alone.
    for (size_t i = 1; i < receptors.size(); ++i) {
      const float along = strokes[s].receptors[i].along;
      // The finger goes down on the first receptor and passes the rest at
      // speed, on into the last zone, the ring, where it stops.
      const float held = runInside(path, receptors[i], along, i + 1 == receptors.size());
      if (held < figures.receptorCatch) {
        figures.receptorCatch = held;
        figures.catchStroke = static_cast<int>(s);
      }
      // Looks at the path between two neighbouring receptors' centres, where a drag could miss
      // both of them.
      const float gap = longestOutside(path, strokes[s].receptors[i - 1].along, along,
                                       receptors[i - 1], receptors[i]);
      if (gap > figures.receptorGap) {
        figures.receptorGap = gap;
        figures.gapStroke = static_cast<int>(s);
      }
    }
  }

  // Written as s + 1 < size because size - 1 would wrap round on an empty list. Each stroke needs
  // at least one receptor for back and front.
  for (size_t s = 0; s + 1 < strokes.size(); ++s) {
    const Receptor& finished = form.receptors[s].back();
    const float apart = Receptor::separation(finished, form.receptors[s + 1].front());
    if (apart < figures.separation) {
      figures.separation = apart;
      figures.separationStroke = static_cast<int>(s);
    }
    // Where this area is above 0, a finger still resting at the end of one stroke lies in all
    // receptors of the next, and would finish that one without moving.
    const float twice = commonArea(finished, form.receptors[s + 1]);
    if (twice > figures.twice) {
      figures.twice = twice;
      figures.twiceStroke = static_cast<int>(s);
    }
  }
  return figures;
}

// Gives one verdict per mark form for each letter that can be checked, and a single one with form
// -1 and a ready fault for a letter that cannot.
std::vector<StrokeCheck::Verdict> StrokeCheck::checkAll(const LetterTable& table,
                                                        const TracingStrokes& strokes,
                                                        const GlyphsOf& glyphsOf,
                                                        const std::function<bool(size_t)>& which) {
  std::vector<Verdict> verdicts;
  for (size_t i = 0; i < table.letters.size(); ++i) {
    // An empty WHICH means all letters.
    if (which && !which(i)) continue;
    const LetterTable::Letter& letter = table.letters[i];
    const TracingStrokeList* own = strokes.lettersFor(letter.huruf);
    // Marks that cannot be used fail every chosen letter, because each form is laid with a mark's
    // stroke list.
    if (!own || !strokes.marksUsable) {
      verdicts.push_back(
          {letter.name,
           -1,
           {},
           {own ? "the marks' strokes cannot be used" : "it has no usable strokes"}});
      continue;
    }
    const TracingTemplate::Glyphs glyphs = glyphsOf(i);
    for (int form = 0; form < TracingStrokes::kMarkCount; ++form) {
      // The loop number serves both as index into the marks and as TandaBaca value, so the two
      // must keep the same order.
      const Form laid = lay(glyphs, *own, strokes.marks[static_cast<size_t>(form)],
                            static_cast<Huruf::TandaBaca>(form));
      Verdict verdict{letter.name, form, measure(laid), {}};
      verdict.faults = faults(verdict.figures);
      verdicts.push_back(std::move(verdict));
    }
  }
  return verdicts;
}

// Turns figures past their limit into sentences; a value equal to its limit passes. The separation
// between strokes is not judged here and appears in describe alone.
std::vector<std::string> StrokeCheck::faults(const Figures& f) const {
  std::vector<std::string> lines;
  if (f.offInk > limits_.offInk)
    lines.push_back("a point lies " + format("%.1f", f.offInk) + " off the ink" +
                    strokeLabel(f.offInkStroke) + ", more than " + format("%.1f", limits_.offInk));
  if (f.letterCoverage < limits_.coverage)
    lines.push_back("the strokes cover " + format("%.1f", 100 * f.letterCoverage) +
                    " % of the skeleton of a piece of the letter, less than " +
                    format("%.0f", 100 * limits_.coverage) + " %");
  if (f.markCoverage < limits_.coverage)
    lines.push_back("the strokes cover " + format("%.1f", 100 * f.markCoverage) +
                    " % of the skeleton of a piece of the mark, less than " +
                    format("%.0f", 100 * limits_.coverage) + " %");
  // A finger moves up to 40 units between two frames, so a longer gap could hold a whole frame's
  // step without touching a receptor.
  if (f.receptorGap > limits_.frameDrag)
    lines.push_back("the path runs " + format("%.1f", f.receptorGap) + " between two receptors" +
                    strokeLabel(f.gapStroke) + ", more than a frame's drag of " +
                    format("%.0f", limits_.frameDrag));
  // The counterpart of the gap: a receptor holding less than a frame's step can be jumped over
  // between two touches.
  if (f.receptorCatch < limits_.frameDrag)
    lines.push_back("a receptor holds only " + format("%.1f", f.receptorCatch) + " of its path" +
                    strokeLabel(f.catchStroke) + ", less than a frame's drag of " +
                    format("%.0f", limits_.frameDrag));
  if (f.bodyAfterDotStroke >= 0)
    lines.push_back("the body comes after a dot or a small mark" +
                    strokeLabel(f.bodyAfterDotStroke));
  if (f.backwardsStroke >= 0)
    lines.push_back("a stroke runs left to right and upwards" + strokeLabel(f.backwardsStroke));
  if (f.markerOverInk > limits_.markerHides)
    lines.push_back("the markers hide " + format("%.1f", 100 * f.markerOverInk) +
                    " % of a dot or a mark" + strokeLabel(f.markerOverInkStroke) + ", more than " +
                    format("%.0f", 100 * limits_.markerHides) + " %");
  if (f.markerOverRing > limits_.markerHides)
    lines.push_back("the end ring covers " + format("%.1f", 100 * f.markerOverRing) +
                    " % of the start marker" + strokeLabel(f.markerOverRingStroke) +
                    ", more than " + format("%.0f", 100 * limits_.markerHides) + " %");
  // No tolerance here: any shared area at all is reported.
  if (f.twice > 0)
    lines.push_back("the touch that ends a stroke" + strokeLabel(f.twiceStroke) +
                    " also ends the next one, over " + format("%.0f", f.twice) +
                    " square units of its last receptor");
  return lines;
}

// Puts all figures but the two stroke-order ones in a single line, whether or not they pass.
std::string StrokeCheck::describe(const Figures& f) {
  const auto orNone = [](float value) {
    // An exact comparison is right here, because kNone is a marker that was set and not the result
    // of a calculation.
    return value == Figures::kNone ? std::string("none") : format("%.1f", value);
  };
  return "off ink " + format("%.1f", f.offInk) + strokeLabel(f.offInkStroke) +
         "; skeleton covered " + format("%.1f %%", 100 * f.letterCoverage) + " (letter), " +
         format("%.1f %%", 100 * f.markCoverage) + " (mark); receptor gap " +
         format("%.1f", f.receptorGap) + strokeLabel(f.gapStroke) + ", catch " +
         orNone(f.receptorCatch) + strokeLabel(f.catchStroke) + "; ending two strokes " +
         format("%.0f", f.twice) + strokeLabel(f.twiceStroke) + "; next start from last end " +
         orNone(f.separation) + strokeLabel(f.separationStroke) + "; markers hide " +
         format("%.1f %%", 100 * f.markerOverInk) + strokeLabel(f.markerOverInkStroke) +
         " of a dot or mark, " + format("%.1f %%", 100 * f.markerOverRing) +
         strokeLabel(f.markerOverRingStroke) + " of the start marker";
}
