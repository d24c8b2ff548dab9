#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/writing/GlyphInk.h"
#include "app/writing/MarkerPlacement.h"

using engine::Vec2;

namespace {

constexpr float kMarker = 92;

// A glyph over the box MIN..MAX whose pieces fill the unit rectangles given.
MarkerPlacement::Glyph glyph(Vec2 min, Vec2 max, const std::vector<std::pair<Vec2, Vec2>>& pieces) {
  auto ink = std::make_shared<GlyphInk>();
  ink->columns = 100;
  ink->rows = 100;
  for (const auto& [from, to] : pieces) {
    GlyphInk::Piece& piece = ink->pieces.emplace_back();
    for (float y = from.y; y < to.y; y += 0.01f)
      for (float x = from.x; x < to.x; x += 0.01f) piece.cells.push_back({x, y});
  }
  return {ink, min, max};
}

// A letter 400 units square whose body is its lower half and whose dot sits
// over its middle; a mark bar 120 x 40 above it.
MarkerPlacement::Form form(std::vector<MarkerPlacement::Stroke> strokes) {
  MarkerPlacement::Form f;
  f.strokes = std::move(strokes);
  f.letter =
      glyph({-200, -200}, {200, 200}, {{{0, 0}, {1, 0.5f}}, {{0.45f, 0.75f}, {0.55f, 0.85f}}});
  f.mark = glyph({-60, 260}, {60, 300}, {{{0, 0}, {1, 1}}});
  f.markerSize = kMarker;
  f.area = {1040, 1300};
  return f;
}

// The share of a piece's cells that a marker at CENTRE hides.
float hidden(const MarkerPlacement::Glyph& g, size_t piece, Vec2 centre) {
  int under = 0;
  for (const Vec2& unit : g.ink->pieces[piece].cells)
    under += ((g.min + (g.max - g.min) * unit) - centre).length() <= kMarker / 2;
  return static_cast<float>(under) / g.ink->pieces[piece].cells.size();
}

MarkerPlacement::Stroke line(Vec2 from, Vec2 to, float endSize = 84) {
  std::vector<Vec2> way;
  for (int i = 0; i <= 20; ++i) way.push_back(lerp(from, to, i / 20.0f));
  return {way, to, endSize};
}

TEST(MarkerPlacementTest, AMarkerStaysOnItsStartWhereItHidesNothingSmall) {
  const MarkerPlacement::Form f = form({line({180, -100}, {-180, -100})});
  EXPECT_EQ(MarkerPlacement::startMarkers(f)[0], (Vec2{180, -100}));
}

TEST(MarkerPlacementTest, AMarkerMovesOffADotOrAMarkNearestBehindTheStart) {
  // Strokes along the mark bar and past the dot: their starts are on the ink.
  const MarkerPlacement::Form f =
      form({line({55, 280}, {-55, 280}), line({40, 120}, {-180, 120}), {{{0, 120}}, {0, 120}, 26}});
  const std::vector<Vec2> at = MarkerPlacement::startMarkers(f);
  ASSERT_EQ(at.size(), 3u);
  for (size_t s = 0; s < at.size(); ++s) {
    EXPECT_LE(hidden(f.mark, 0, at[s]), 0.02f) << s;
    EXPECT_LE(hidden(f.letter, 1, at[s]), 0.02f) << s;
    EXPECT_LT((at[s] - f.strokes[s].way.front()).length(), 2 * kMarker) << s;
  }
  // Behind the bar's start, to the right, rather than over the letter.
  EXPECT_GT(at[0].x, 55);
}

TEST(MarkerPlacementTest, AMarkerKeepsOffItsStrokesEndRing) {
  // A loop that ends 30 units from where it starts.
  std::vector<Vec2> way;
  for (int i = 0; i <= 40; ++i) {
    const float angle = 0.1f + 6.0f * i / 40;
    way.push_back(Vec2{std::cos(angle), std::sin(angle)} * 150.0f + Vec2{0, -350});
  }
  const MarkerPlacement::Form f = form({{way, way.back(), 84}});
  const Vec2 at = MarkerPlacement::startMarkers(f)[0];
  EXPECT_GE((at - way.back()).length(), kMarker / 2 + 42 - 1e-3f);
  EXPECT_LT((at - way.front()).length(), 2 * kMarker);
}

}  // namespace
