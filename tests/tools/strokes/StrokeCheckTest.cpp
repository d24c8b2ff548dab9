#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/writing/TracingRig.h"
#include "support/core/LogCapture.h"
#include "tools/strokes/StrokeCheck.h"

using namespace engine;
using namespace tracing_test;
using T = Huruf::TandaBaca;

namespace {

// A glyph of W x H pixels inked where INKED says.
std::shared_ptr<Sprite> glyph(int width, int height, const std::function<bool(int, int)>& inked) {
  auto texture = std::make_shared<Texture>(width, height, Color::clear());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (inked(x, y)) texture->setPixel(x, y, Color::white());
  return Sprite::fromTexture(texture, "glyph");
}

// A letter like a wide ring, 400 x 240 with walls 40 thick, and bars for marks.
TracingTemplate::Glyphs ringGlyphs() {
  TracingTemplate::Glyphs glyphs = blockGlyphs();
  glyphs.letter =
      glyph(400, 240, [](int x, int y) { return x < 40 || x >= 360 || y < 40 || y >= 200; });
  for (auto& mark : glyphs.marks) mark = glyph(120, 30, [](int, int) { return true; });
  return glyphs;
}

// Round the ring's walls from the top right, anticlockwise on the page.
const TracingStroke kRound{"ring",
                           {{0.95f, 0.92f},
                            {0.05f, 0.92f},
                            {0.05f, 0.92f},
                            {0.05f, 0.08f},
                            {0.05f, 0.08f},
                            {0.95f, 0.08f},
                            {0.95f, 0.08f},
                            {0.95f, 0.9f}}};
const TracingStroke kAlongTheBar{"bar", {{0.95f, 0.5f}, {0.05f, 0.5f}}};

struct Checked {
  StrokeCheck::Figures figures;
  std::vector<std::string> faults;
};

Checked check(const TracingStrokeList& letter, const TracingStrokeList& mark,
              const TracingLook& look = {}, TracingTemplate::Glyphs glyphs = ringGlyphs()) {
  StrokeCheck checker(look);
  const StrokeCheck::Form form = checker.lay(glyphs, letter, mark, T::FATAH);
  Checked checked{checker.measure(form), {}};
  checked.faults = checker.faults(checked.figures);
  return checked;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(StrokeCheckTest, StrokesOnTheInkThatCoverItsSkeletonPass) {
  const Checked checked = check({kRound}, {kAlongTheBar});
  EXPECT_TRUE(checked.faults.empty()) << joined(checked.faults);
  EXPECT_LE(checked.figures.offInk, 1.5f);
  EXPECT_GE(checked.figures.letterCoverage, 0.97f);
  EXPECT_GE(checked.figures.markCoverage, 0.97f);
  EXPECT_LE(checked.figures.receptorGap, StrokeCheck(TracingLook{}).limits().frameDrag);
}

TEST(StrokeCheckTest, EachRuleNamesWhatBreaksIt) {
  TracingLook smallBrush;
  smallBrush.brushSize = 20;  // receptors a quarter of a frame's drag long
  TracingLook hugeBrush;
  hugeBrush.brushSize = 240;  // receptors so long the path runs out of them at the bends
  TracingLook broadRing;
  broadRing.endSize = 160;  // an end ring whose line covers the end of the bar it ends
  broadRing.endThickness = 60;
  const TracingStroke acrossTheHole{"", {{0.95f, 0.92f}, {0.5f, 0.5f}, {0.05f, 0.08f}}};
  const TracingStroke topHalf{"", {{0.95f, 0.92f}, {0.05f, 0.92f}}};
  struct Case {
    const char* name;
    TracingStrokeList letter, mark;
    TracingLook look;
    std::string fault;
  };
  const Case cases[] = {
      {"across the hole", {kRound, acrossTheHole}, {kAlongTheBar}, {}, "off the ink (stroke 2)"},
      {"half the ring", {topHalf}, {kAlongTheBar}, {}, "of a piece of the letter"},
      {"no mark strokes", {kRound}, {}, {}, "of a piece of the mark"},
      {"receptors too short", {kRound}, {kAlongTheBar}, smallBrush, "a receptor holds only"},
      {"receptors too far apart",
       {kRound},
       {kAlongTheBar},
       hugeBrush,
       "between two receptors (stroke 1)"},
      {"an end ring over the mark",
       {kRound},
       {kAlongTheBar},
       broadRing,
       "of a dot or a mark (stroke 2)"},
  };
  for (const Case& c : cases) {
    const Checked checked = check(c.letter, c.mark, c.look);
    ASSERT_EQ(checked.faults.size(), 1u) << c.name << "\n" << joined(checked.faults);
    EXPECT_NE(checked.faults[0].find(c.fault), std::string::npos)
        << c.name << ": " << checked.faults[0];
  }
}

// The ring with a dot over it as large as the font's, and the ring's stroke
// in its lower 240 of 320 rows.
TracingTemplate::Glyphs dottedRingGlyphs() {
  TracingTemplate::Glyphs glyphs = ringGlyphs();
  glyphs.letter = glyph(400, 320, [](int x, int y) {
    const bool ring = y < 240 && (x < 40 || x >= 360 || y < 40 || y >= 200);
    const bool dot = y >= 250 && x >= 165 && x < 235;
    return ring || dot;
  });
  return glyphs;
}

TracingStroke lowerRound() {
  TracingStroke round = kRound;
  for (Vec2& point : round.points) point.y *= 0.75f;
  return round;
}

// A dot is a small share of a letter's skeleton, but a piece of its own: left
// without a stroke, or traced before the body, it fails; so does a stroke
// written left to right and upwards.
TEST(StrokeCheckTest, DotsAfterTheBodyAndStrokesRightToLeftOrDown) {
  const TracingStroke dot{"dot", {{0.5f, 0.89f}}};
  const TracingStroke upwards{"", {{0.05f, 0.1f}, {0.95f, 0.9f}}};
  struct Case {
    const char* name;
    TracingStrokeList letter, mark;
    std::string fault;  // empty: none
  };
  const Case cases[] = {
      {"body, then dot", {lowerRound(), dot}, {kAlongTheBar}, ""},
      {"no dot", {lowerRound()}, {kAlongTheBar}, "0.0 % of the skeleton of a piece of the letter"},
      {"dot first",
       {dot, lowerRound()},
       {kAlongTheBar},
       "the body comes after a dot or a small mark (stroke 2)"},
      {"mark upwards", {lowerRound(), dot}, {upwards}, "left to right and upwards (stroke 3)"},
  };
  for (const Case& c : cases) {
    const Checked checked = check(c.letter, c.mark, {}, dottedRingGlyphs());
    if (c.fault.empty()) {
      EXPECT_TRUE(checked.faults.empty()) << c.name << "\n" << joined(checked.faults);
      continue;
    }
    ASSERT_EQ(checked.faults.size(), 1u) << c.name << "\n" << joined(checked.faults);
    EXPECT_NE(checked.faults[0].find(c.fault), std::string::npos)
        << c.name << ": " << checked.faults[0];
  }
}

// Where the check says one touch ends two strokes, the exercise lets it; where
// it says not, it does not.
TEST(StrokeCheckTest, ATouchEndsTwoStrokesExactlyWhereTheCheckSaysSo) {
  struct Case {
    const char* name;
    TracingStrokeList letter;
    bool twice;
  };
  const Case cases[] = {
      {"dots 120 apart", {{"", {{0.65f, 0.5f}}}, {"", {{0.35f, 0.5f}}}}, false},
      {"dots 40 apart", {{"", {{0.55f, 0.5f}}}, {"", {{0.45f, 0.5f}}}}, false},
      {"dots 320 apart", {{"", {{0.9f, 0.5f}}}, {"", {{0.1f, 0.5f}}}}, false},
      {"a line from the end of a line",
       {{"", {{0.9f, 0.5f}, {0.5f, 0.5f}}}, {"", {{0.5f, 0.5f}, {0.1f, 0.5f}}}},
       false},
      {"a dot at the end of a line",
       {{"", {{0.9f, 0.5f}, {0.5f, 0.5f}}}, {"", {{0.45f, 0.5f}}}},
       true},
  };
  for (const Case& c : cases) {
    // The rig's glyphs are solid blocks; these are as large, with little ink to thin.
    TracingTemplate::Glyphs glyphs = blockGlyphs();
    glyphs.letter = glyph(400, 400, [](int, int y) { return y >= 190 && y < 210; });
    StrokeCheck checker(TracingLook{});
    const StrokeCheck::Form form = checker.lay(glyphs, c.letter, {}, T::FATAH);
    const StrokeCheck::Figures figures = checker.measure(form);
    EXPECT_EQ(figures.twice > 0, c.twice) << c.name << ": " << figures.twice;

    RigSetup setup;
    setup.letters = 1;
    setup.letter = c.letter;
    TracingRig rig(setup);
    rig.latihan->SetCurrentIndex(0);
    rig.player->stepSeconds(0.6);
    // The first stroke traced, the finger resting where it ends: on a dot,
    // as near the next stroke as the dot's zone reaches.
    const GuidanceLine& first = rig.line(0);
    if (first.lines.size() == 1) {
      const Vec2 from = receptorAt(first, 0), toward = receptorAt(rig.line(1), 0) - from;
      const float reach = first.lines[0]->rect().sizeDelta.x / 2 - 1;
      rig.player->press(from + toward * (reach / toward.length()));
    } else {
      traceStroke(*rig.player, first, false);
    }
    rig.player->stepFrames(10);
    EXPECT_FALSE(rig.line(0).IsActive()) << c.name;
    EXPECT_EQ(!rig.line(1).IsActive(), c.twice) << c.name;
    rig.player->release();
  }
}

}  // namespace
