// hijaiyah-strokes: checks the tracing strokes against the app's Arabic font,
// and draws them over the glyphs for authors.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "SkeletonRoute.h"
#include "StrokeFile.h"
#include "StrokePreview.h"
#include "app/reading/LetterTable.h"
#include "app/scenes/TracingPracticeScene.h"
#include "app/shell/AppStartup.h"
#include "app/writing/TracingStrokes.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/gfx/PngLoader.h"
#include "tools/common/ToolArguments.h"
#include "tools/strokes/StrokeCheck.h"
#include "tools/strokes/TraceTrials.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-strokes VERB [ARGUMENTS] [--strokes DIR]\n"
    "  check [LETTER [FORM]]        measure every form (or one letter, or one form) against\n"
    "                               the font; prints the figures, exit status 1 on a fault\n"
    "  preview LETTER FORM OUT.png  one form, its glyphs, skeleton, strokes and receptors\n"
    "          [--grid] [--scale S] (--grid: tenths of the unit boxes)\n"
    "  sheet OUT.png [FORM]         every letter on one sheet (FORM's mark with it)\n"
    "  forms LETTER OUT.png         the six forms of one letter on one sheet\n"
    "  snap LETTER [FORM] [--write] the letter's (or the mark's) strokes taken as rough\n"
    "                               waypoints and routed along the glyph's skeleton; printed,\n"
    "                               or with --write put back into the --strokes folder's file\n"
    "  landmarks LETTER [FORM]      the ends and forks of the glyph's skeleton, piece by\n"
    "                               piece, in its unit box (to write waypoints by)\n"
    "  traces [LETTER [FORM]]       a child's traces, generated, through the exercises in a\n"
    "          [--rounds N]         headless player: the shares taken at each jitter and of\n"
    "          [--seed S]           traces off or against the stroke; exit status 1 below\n"
    "                               the limits (N rounds of each form, 2 by default)\n"
    "LETTER is a name of the letter table (ba) or the letter itself; FORM a mark as the\n"
    "files name it (fatah kasrah dommah fatahtain kasrahtain dommahtain) or as the screens\n"
    "do (Fathah Kasrah Dhommah Fathatain Kasratain Dhommatain), in any case, or huruf for\n"
    "the letter alone.\n"
    "--strokes DIR reads the strokes from DIR instead of the app's content/tracing.\n";

using UsageError = ToolArguments::UsageError;

// Negative, so that it cannot be mistaken for a mark; it must be tested for or raised to 0 before
// a form is used as an index.
constexpr int kLetterOnly = -1;
constexpr float kSheetScale = 0.4f;
constexpr int kSheetColumns = 7;
// Between the points snap writes, in exercise units.
constexpr float kSnapSpacing = 60;

struct Arguments {
  std::vector<std::string> words;
  std::string strokes;
  // Kept apart from the folder itself, which is filled with the default when the option is absent;
  // snap refuses to write unless this is set.
  bool strokesGiven = false;
  bool grid = false;
  bool write = false;
  float scale = 1;
  int rounds = 2;
  uint64_t seed = 1;
};

// The first set holds the options that stand alone, the second those that take a value. A new
// option goes here as well as in arguments() and kUsage.
const ToolArguments::Syntax kSyntax = {{"--grid", "--write"},
                                       {"--strokes", "--scale", "--rounds", "--seed"}};

Arguments arguments(const ToolArguments& given) {
  Arguments args;
  // The verb is words[0], so each verb finds its own arguments from words[1] on and counts itself
  // in its size checks.
  args.words = given.words();
  args.strokesGiven = given.has("--strokes");
  args.strokes = given.text("--strokes", TracingStrokes::defaultDirectory());
  args.grid = given.has("--grid");
  args.write = given.has("--write");
  args.scale = static_cast<float>(given.number("--scale", 1, 0.1, 4));
  args.rounds = static_cast<int>(given.whole("--rounds", 2, 1, 100));
  args.seed = static_cast<uint64_t>(given.whole("--seed", 1, 0, 1L << 40));
  // Lets main read words[0] without checking again.
  if (args.words.empty()) throw UsageError("no verb given");
  return args;
}

// The letters, their strokes and the check, as the practice lays them out.
class Workbench {
 public:
  explicit Workbench(const std::string& strokes)
      : table_(LetterTable::load(LetterTable::defaultPath())),
        strokes_(TracingStrokes::load(strokes)),
        check_(TracingPracticeScene::exerciseLook()) {
    // Loading errors are printed but do not stop the tool: work on other letters can go on, and
    // strokesOf() or markStrokes() throws when the strokes asked for cannot be used.
    for (const std::string& error : strokes_.errors) std::fprintf(stderr, "%s\n", error.c_str());
  }

  const LetterTable& table() const { return table_; }
  StrokeCheck& check() { return check_; }

  size_t letterIndex(const std::string& word) const {
    // The table's names are tried first, then the letter itself, compared as UTF-8 text.
    if (const auto named = table_.indexOf(word)) return *named;
    for (size_t i = 0; i < table_.letters.size(); ++i)
      if (engine::Utf8::encode(table_.letters[i].huruf) == word) return i;
    throw UsageError("no letter \"" + word + "\" in the letter table");
  }

  // A mark as the files name it (dommah) or as the screens do (Dhommah), in any case.
  static int formIndex(const std::string& word) {
    // Tested before the marks because huruf is no mark and has no index among them.
    if (sameWord(word, "huruf")) return kLetterOnly;
    for (int i = 0; i < TracingStrokes::kMarkCount; ++i) {
      const auto mark = static_cast<size_t>(i);
      if (sameWord(word, Huruf::kTandaBacaNames[mark]) ||
          sameWord(word, Huruf::kTandaBacaLabels[mark]))
        return i;
    }
    throw UsageError("no form \"" + word + "\" (a mark name, or huruf)");
  }

  // Throws where the letter has no usable strokes, so a verb that goes over many letters has to
  // ask lettersFor() first, as sheet does.
  const TracingStrokeList& strokesOf(size_t letter) const {
    const TracingStrokeList* found = strokes_.lettersFor(table_.letters[letter].huruf);
    if (!found) throw std::runtime_error(table_.letters[letter].name + " has no usable strokes");
    return *found;
  }
  const TracingStrokeList& markStrokes(int form) const {
    // Static, so that the reference returned for a letter without a mark stays valid after the
    // call.
    static const TracingStrokeList none;
    if (form == kLetterOnly) return none;
    // The marks are usable or not as a whole, so this is checked before any one of them is
    // indexed.
    if (!strokes_.marksUsable) throw std::runtime_error("the marks' strokes cannot be used");
    return strokes_.marks[static_cast<size_t>(form)];
  }

  TracingTemplate::Glyphs glyphs(size_t letter) const {
    return TracingPracticeScene::exerciseGlyphs(table_, letter);
  }

  StrokeCheck::Form lay(size_t letter, int form) {
    // For the letter alone the mark becomes 0 merely to have a valid value; markStrokes() gives an
    // empty list then, so no mark strokes are laid.
    const auto mark = static_cast<Huruf::TandaBaca>(std::max(form, 0));
    return check_.lay(glyphs(letter), strokesOf(letter), markStrokes(form), mark);
  }

  std::shared_ptr<engine::Texture> picture(size_t letter, int form,
                                           StrokePreview::Options options) {
    // The form decides this, whatever the caller set. The options are a copy, so the caller's own
    // are left alone and can be used for the next picture.
    options.withMark = form != kLetterOnly;
    return StrokePreview::draw(check_, lay(letter, form), glyphs(letter), std::max(form, 0),
                               options);
  }

  const TracingStrokes& strokes() const { return strokes_; }

 private:
  static bool sameWord(std::string_view a, std::string_view b) {
    // The form of std::equal with both ends compares lengths too, so fatah does not match
    // fatahtain.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // The cast matters: std::tolower is undefined for negative values, which a plain char can
      // hold for bytes outside ASCII.
      return std::tolower(static_cast<unsigned char>(x)) ==
             std::tolower(static_cast<unsigned char>(y));
    });
  }

  LetterTable table_;
  TracingStrokes strokes_;
  StrokeCheck check_;
};

std::string formName(int form) {
  return form == kLetterOnly ? "huruf" : Huruf::kTandaBacaNames[static_cast<size_t>(form)];
}

int check(Workbench& bench, const Arguments& args) {
  if (args.words.size() > 3) throw UsageError("check takes at most LETTER FORM");
  const bool one = args.words.size() > 1;
  // The 0 is never used as a letter: the filter passed to checkAll() looks at it only when a
  // letter was given.
  const size_t letter = one ? bench.letterIndex(args.words[1]) : 0;
  // Without a FORM this stays kLetterOnly, which here means that no form is filtered out.
  const int form = args.words.size() > 2 ? Workbench::formIndex(args.words[2]) : kLetterOnly;
  std::vector<StrokeCheck::Verdict> verdicts = bench.check().checkAll(
      bench.table(), bench.strokes(), [&bench](size_t i) { return bench.glyphs(i); },
      [&](size_t i) { return !one || i == letter; });
  if (form != kLetterOnly)
    std::erase_if(verdicts, [&](const StrokeCheck::Verdict& v) { return v.form != form; });
  // Each figure at its worst over the forms, with where that is.
  struct Figure {
    const char* what;
    // A pointer to a member, so that one loop can read every figure from a verdict and the table
    // below decides which.
    float StrokeCheck::Figures::*value;
    int StrokeCheck::Figures::*stroke;  // null where the figure has none
    bool lowerIsWorse;
    std::string limit;
  };
  struct Worst {
    float value = 0;
    std::string where;
  };
  const StrokeCheck::Limits& limits = bench.check().limits();
  // One decimal place; shares are multiplied by 100 before they come here, so 0.987 prints as
  // 98.7.
  const auto amount = [](float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::string(text);
  };
  using F = StrokeCheck::Figures;
  // The limits in the texts come from the check's own Limits, so the printed summary follows when
  // those change. The rows print in this order.
  Figure figures[] = {
      {"farthest point off the ink", &F::offInk, &F::offInkStroke, false,
       "at most " + amount(limits.offInk)},
      {"skeleton covered, worst letter piece", &F::letterCoverage, nullptr, true,
       "at least " + amount(100 * limits.coverage) + " %"},
      {"skeleton covered, worst mark piece", &F::markCoverage, nullptr, true,
       "at least " + amount(100 * limits.coverage) + " %"},
      {"longest stretch between receptors", &F::receptorGap, &F::gapStroke, false,
       "at most " + amount(limits.frameDrag) + " (a frame's drag)"},
      {"shortest receptor catch", &F::receptorCatch, &F::catchStroke, true,
       "at least " + amount(limits.frameDrag)},
      {"area where a touch ends two strokes", &F::twice, &F::twiceStroke, false, "none"},
      {"next stroke's start from the last end", &F::separation, &F::separationStroke, true,
       "may overlap"},
      {"dot or mark hidden by markers", &F::markerOverInk, &F::markerOverInkStroke, false,
       "at most " + amount(100 * limits.markerHides) + " %"},
      {"start marker under the end ring", &F::markerOverRing, &F::markerOverRingStroke, false,
       "at most " + amount(100 * limits.markerHides) + " %"},
  };
  // Runs parallel to figures: worst[i] belongs to figures[i].
  Worst worst[std::size(figures)];
  int faults = 0;
  bool first = true;
  for (const StrokeCheck::Verdict& v : verdicts) {
    const std::string where = v.letter + (v.form < 0 ? "" : " " + formName(v.form));
    if (v.form >= 0)
      std::printf("%-18s %s\n", where.c_str(), StrokeCheck::describe(v.figures).c_str());
    for (const std::string& fault : v.faults)
      std::printf("  FAULT %s: %s\n", where.c_str(), fault.c_str());
    faults += static_cast<int>(v.faults.size());
    // A verdict without a form can carry faults, counted above, but its figures take no part in
    // the worst ones.
    if (v.form < 0) continue;
    for (size_t i = 0; i < std::size(figures); ++i) {
      const Figure& f = figures[i];
      const float value = v.figures.*f.value;
      // The first form is taken as it is, because the zeros in worst are not measurements. After
      // that only a strictly worse value replaces the old: with 0.95 as the lowest coverage so
      // far, 0.97 and another 0.95 are passed over and 0.93 is taken.
      if (!first && (f.lowerIsWorse ? value >= worst[i].value : value <= worst[i].value)) continue;
      // Strokes are numbered from 0 in the figures and from 1 in print; a negative number means
      // that no stroke is named.
      const int stroke = f.stroke ? v.figures.*f.stroke : -1;
      worst[i] = {value, where + (stroke < 0 ? "" : ", stroke " + std::to_string(stroke + 1))};
    }
    // Reached only by verdicts with a form, so one without a form at the front does not use up the
    // first turn.
    first = false;
  }
  std::printf("\nworst of %zu forms:\n", verdicts.size());
  for (size_t i = 0; i < std::size(figures); ++i) {
    const Figure& f = figures[i];
    // These four are fractions and print as percentages; the others print as they are. A new
    // figure that is a share has to be added here too.
    const bool share = f.value == &F::letterCoverage || f.value == &F::markCoverage ||
                       f.value == &F::markerOverInk || f.value == &F::markerOverRing;
    const std::string value = worst[i].value == F::kNone ? "none"
                              : share                    ? amount(100 * worst[i].value) + " %"
                                                         : amount(worst[i].value);
    std::printf("  %-38s %9s  %-28s %s\n", f.what, value.c_str(), worst[i].where.c_str(),
                f.limit.c_str());
  }
  std::printf("%s\n", faults ? (std::to_string(faults) + " faults").c_str() : "all hold");
  // The exit status follows the faults found by the check, not the worst figures printed above.
  return faults ? 1 : 0;
}

int preview(Workbench& bench, const Arguments& args) {
  if (args.words.size() != 4) throw UsageError("preview needs LETTER FORM OUT.png");
  const size_t letter = bench.letterIndex(args.words[1]);
  const int form = Workbench::formIndex(args.words[2]);
  StrokePreview::Options options;
  options.grid = args.grid;
  options.scale = args.scale;
  // The picture is saved before the form is measured, so it is there to look at even if measuring
  // throws.
  engine::PngLoader::save(*bench.picture(letter, form, options), args.words[3]);
  // The figures are printed only for a form with a mark; the letter alone gives just the picture.
  if (form != kLetterOnly)
    std::printf("%s\n",
                StrokeCheck::describe(bench.check().measure(bench.lay(letter, form))).c_str());
  return 0;
}

int sheet(Workbench& bench, const Arguments& args) {
  if (args.words.size() < 2 || args.words.size() > 3)
    throw UsageError("sheet needs OUT.png [FORM]");
  // The output name comes before the form here, so the form is words[2] as in the verbs that start
  // with a letter.
  const int form = args.words.size() > 2 ? Workbench::formIndex(args.words[2]) : kLetterOnly;
  StrokePreview::Options options;
  options.scale = kSheetScale;
  options.receptors = false;
  std::vector<StrokePreview::Tile> tiles;
  for (size_t i = 0; i < bench.table().letters.size(); ++i) {
    const std::string& name = bench.table().letters[i].name;
    // Asked first because picture() throws for such a letter, and one letter would then cost the
    // whole sheet.
    if (!bench.strokes().lettersFor(bench.table().letters[i].huruf)) {
      std::fprintf(stderr, "%s has no usable strokes; left off the sheet\n", name.c_str());
      continue;
    }
    tiles.push_back({bench.picture(i, form, options), name});
  }
  engine::PngLoader::save(*StrokePreview::sheet(tiles, kSheetColumns), args.words[1]);
  return 0;
}

int forms(Workbench& bench, const Arguments& args) {
  if (args.words.size() != 3) throw UsageError("forms needs LETTER OUT.png");
  const size_t letter = bench.letterIndex(args.words[1]);
  StrokePreview::Options options;
  options.scale = 0.5f;
  std::vector<StrokePreview::Tile> tiles;
  // A tile for each mark in index order, three to a row; the sheet reads from the right, so the
  // first mark is at the top right.
  for (int form = 0; form < TracingStrokes::kMarkCount; ++form)
    tiles.push_back({bench.picture(letter, form, options), formName(form)});
  engine::PngLoader::save(*StrokePreview::sheet(tiles, 3), args.words[2]);
  return 0;
}

std::string number(float value) {
  char text[16];
  // The clamp also turns a value just outside the unit box, such as -0.0004, into a plain 0
  // instead of printing -0.000.
  std::snprintf(text, sizeof text, "%.3f", std::clamp(value, 0.0f, 1.0f));
  std::string s = text;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // Trailing zeros are already gone, which can leave the point last: 1.000 has become "1." and
  // ends as "1", while 0.250 has become "0.25" and has nothing more to lose.
  if (s.back() == '.') s.pop_back();
  return s;
}

int snap(Workbench& bench, const Arguments& args) {
  if (args.words.size() < 2 || args.words.size() > 3) throw UsageError("snap needs LETTER [FORM]");
  // Refused before anything is loaded into a route or rewritten, so the default folder is never
  // written to by accident.
  if (args.write && !args.strokesGiven)
    throw UsageError("--write needs --strokes DIR, the folder whose files it rewrites");
  const size_t letter = bench.letterIndex(args.words[1]);
  const int form = args.words.size() > 2 ? Workbench::formIndex(args.words[2]) : kLetterOnly;
  const StrokeCheck::Form laid = bench.lay(letter, form);
  // The route is built from the same part whose strokes are taken below, the letter's or the
  // mark's; the two choices have to agree.
  const SkeletonRoute route(form == kLetterOnly ? laid.letter : laid.mark);
  // A copy, so that the rough waypoints in the bench stay as they were loaded while these are
  // replaced.
  TracingStrokeList strokes =
      form == kLetterOnly ? bench.strokesOf(letter) : bench.markStrokes(form);
  for (TracingStroke& stroke : strokes) {
    // The old points serve as waypoints and are replaced by the routed ones; everything else about
    // the stroke is kept.
    stroke.points = route.follow(stroke.points, kSnapSpacing);
    for (engine::Vec2& p : stroke.points)
      p = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
  }
  // Without --write the routed strokes go to standard output alone and no file is touched.
  if (!args.write) {
    std::printf("%s", StrokeFile::strokesText(strokes, "").c_str());
    return 0;
  }
  // A mark's strokes are not kept by letter: the letter given only supplies the layout to route
  // in, and the rewritten strokes then serve that mark on every letter.
  if (form == kLetterOnly)
    StrokeFile::writeLetter(args.strokes, bench.table().letters[letter].huruf, strokes);
  else StrokeFile::writeMark(args.strokes, formName(form), strokes);
  std::printf("rewrote the strokes of %s in %s\n",
              (form == kLetterOnly ? bench.table().letters[letter].name : formName(form)).c_str(),
              args.strokes.c_str());
  return 0;
}

int landmarks(Workbench& bench, const Arguments& args) {
  if (args.words.size() < 2 || args.words.size() > 3)
    throw UsageError("landmarks needs LETTER [FORM]");
  const size_t letter = bench.letterIndex(args.words[1]);
  const int form = args.words.size() > 2 ? Workbench::formIndex(args.words[2]) : kLetterOnly;
  const StrokeCheck::Form laid = bench.lay(letter, form);
  // Refers into laid, which must therefore live as long as part is used.
  const StrokeCheck::Part& part = form == kLetterOnly ? laid.letter : laid.mark;
  // The box's size in exercise units; the points listed below are fractions of it, from 0 to 1.
  const engine::Vec2 size = part.box.max - part.box.min;
  std::printf("unit box %.0f x %.0f\n", size.x, size.y);
  const auto list = [](const char* label, const std::vector<engine::Vec2>& points) {
    std::printf("  %s:", label);
    // An empty list prints its label with nothing after it, as for a closed loop without ends.
    for (const engine::Vec2& p : points)
      std::printf(" [%s, %s]", number(p.x).c_str(), number(p.y).c_str());
    std::printf("\n");
  };
  for (const SkeletonRoute::Piece& piece : SkeletonRoute(part).landmarks()) {
    std::printf("piece around [%s, %s]\n", number(piece.centre.x).c_str(),
                number(piece.centre.y).c_str());
    list("ends", piece.ends);
    list("forks", piece.forks);
  }
  return 0;
}

std::string share(const TraceTrials::Tally& tally) {
  char text[64];
  std::snprintf(text, sizeof text, "%5d of %5d  %5.1f %%", tally.accepted, tally.tried,
                100 * tally.share());
  return text;
}

int traces(Workbench& bench, const Arguments& args) {
  if (args.words.size() > 3) throw UsageError("traces takes at most LETTER FORM");
  const bool one = args.words.size() > 1;
  // As in check, the 0 is a filler that the filter ignores when no letter was given.
  const size_t letter = one ? bench.letterIndex(args.words[1]) : 0;
  const int form = args.words.size() > 2 ? Workbench::formIndex(args.words[2]) : kLetterOnly;
  TraceTrials::Options options;
  options.seed = args.seed;
  options.rounds = args.rounds;
  // The trials load the strokes themselves from this folder; from the bench, this verb needs only
  // the letter's index.
  options.strokes = args.strokes;
  // Captures this function's locals by reference, so the filter must not be called once traces()
  // has returned; run() uses it only while it is running.
  options.which = [&](size_t l, int f) {
    return (!one || l == letter) && (form == kLetterOnly || f == form);
  };
  // Every stroke's receptors would log; the figures are what this prints.
  engine::Log::setEcho(false);
  const TraceTrials::Results r = TraceTrials::run(options);
  engine::Log::setEcho(true);
  // Each misjudged trace is listed before the totals, with its letter, form and stroke.
  for (const std::string& line : r.misjudged) std::printf("  %s\n", line.c_str());
  std::printf("%d forms, %d strokes, %d rounds, seed %llu; traces the exercises took:\n", r.forms,
              r.strokes, args.rounds, static_cast<unsigned long long>(args.seed));
  // A kind that was never tried holds. Its share is 0, which would otherwise fail the limit, as
  // jitter 25 would in a run of one round.
  const bool held15 = r.jitter15.share() >= TraceTrials::kLeast15 || !r.jitter15.tried;
  const bool held25 = r.jitter25.share() >= TraceTrials::kLeast25 || !r.jitter25.tried;
  // No share is allowed here: one wrong trace taken is enough to fail the run.
  const bool heldOff = r.displaced.accepted == 0 && r.backwards.accepted == 0;
  std::printf("  jittered up to 15 pixels     %s   at least %.0f %%\n", share(r.jitter15).c_str(),
              100 * TraceTrials::kLeast15);
  std::printf("  jittered up to 25 pixels     %s   at least %.0f %%\n", share(r.jitter25).c_str(),
              100 * TraceTrials::kLeast25);
  std::printf("  displaced 100 pixels or more %s   none\n", share(r.displaced).c_str());
  std::printf("  traced backwards             %s   none\n", share(r.backwards).c_str());
  const bool held = held15 && held25 && heldOff;
  std::printf("%s\n", held ? "all hold" : "below the limits");
  // The status covers all four kinds together, so a script can use it without reading the figures.
  return held ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the arguments are handled, and so before any table, font or stroke file is loaded.
  AppStartup::prepare();
  return ToolArguments::run(
      "hijaiyah-strokes", kUsage, argc, argv, kSyntax, [](const ToolArguments& given) {
        const Arguments args = arguments(given);
        // All verbs have the same signature, so a new one needs a function, an entry here and a
        // line in kUsage.
        const std::map<std::string, int (*)(Workbench&, const Arguments&)> verbs = {
            {"check", check}, {"preview", preview}, {"sheet", sheet},
            {"forms", forms}, {"snap", snap},       {"landmarks", landmarks},
            {"traces", traces}};
        const auto verb = verbs.find(args.words[0]);
        // Thrown before the bench is built, so a mistyped verb is reported without loading the
        // strokes.
        if (verb == verbs.end()) throw UsageError("unknown verb \"" + args.words[0] + "\"");
        // Built once for each run and passed by reference, so everything the verb does works on
        // the same loaded strokes and the same check.
        Workbench bench(args.strokes);
        return verb->second(bench, args);
      });
}
