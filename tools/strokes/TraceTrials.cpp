/*
 * Runs generated traces through the tracing practice in a headless player and counts which ones
 * the exercises take. TraceTrials::run registers and loads the scene, then goes letter by letter,
 * form by form and round by round, playing each stroke's traces through a Tracer, which reads
 * success from the line having become inactive. Traces that must be refused go first, then a
 * jittered one, and a careful one if that fails, so each stroke is finished before the next is
 * tried. The player, the generator and the exercise's progress are shared by the whole run, so the
 * order of the steps affects the results.
 */
#include "tools/strokes/TraceTrials.h"

#include <stdexcept>

#include "app/reading/LetterTable.h"
#include "app/scenes/TracingPracticeScene.h"
#include "app/writing/GuidanceLine.h"
#include "app/writing/LatihanMenulis2.h"
#include "app/writing/LetterTracing.h"
#include "app/writing/TracingStrokes.h"
#include "engine/core/Node.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/host/Player.h"
#include "tools/strokes/TraceGenerator.h"

using engine::Vec2;

namespace {

constexpr char kScene[] = "TraceTrials";
// Long enough for a form's first markers to pop in.
constexpr double kSettleSeconds = 0.6;
// A careful trace: slowly, exactly along the way.
constexpr float kCarefulStep = 8;

// The stroke's way in screen pixels.
std::vector<Vec2> screenWay(const GuidanceLine& line) {
  // The path is in the line's own space, so the matrix has to be read once the form is laid out
  // and settled.
  const engine::Mat4 world = line.rect().worldMatrix();
  std::vector<Vec2> way;
  for (const Vec2& p : line.path) way.push_back(world.transformPoint({p.x, p.y, 0}).xy());
  return way;
}

class Tracer {
 public:
  explicit Tracer(engine::Player& player) : player_(player) {}

  // Whether LINE was finished by the trace.
  bool play(const GuidanceLine& line, const TraceGenerator::Trace& trace) {
    // A press and release within one frame: both are queued before the single step, so that step
    // finds them together.
    if (trace.points.size() == 1 && trace.restFrames == 0) {
      player_.queueInput({engine::InputEvent::Kind::Press, trace.points[0]});
      player_.queueInput({engine::InputEvent::Kind::Release, trace.points[0]});
      player_.step();
    } else {
      player_.press(trace.points.front());
      for (size_t i = 1; i < trace.points.size(); ++i) player_.move(trace.points[i]);
      player_.stepFrames(trace.restFrames);
      player_.release();
    }
    // One more step after the release, before the line's state is read.
    player_.step();
    // An inactive line reads as finished, so LINE must still be active when the trace starts.
    return !line.IsActive();
  }

  bool careful(const GuidanceLine& line) {
    TraceGenerator::Trace trace;
    const std::vector<Vec2> way = screenWay(line);
    trace.points.push_back(way.front());
    for (size_t i = 1; i < way.size(); ++i) {
      const float gap = (way[i] - way[i - 1]).length();
      // Rounded down, so a gap of 20 becomes 2 steps of 10, and a step stays under twice
      // kCarefulStep. A gap below 8, even an empty one, still gets one step.
      const int steps = std::max(1, static_cast<int>(gap / kCarefulStep));
      for (int s = 1; s <= steps; ++s)
        trace.points.push_back(lerp(way[i - 1], way[i], static_cast<float>(s) / steps));
    }
    // The rest also sends a dot's single point down the press and release branch of play().
    trace.restFrames = 2;
    return play(line, trace);
  }

 private:
  engine::Player& player_;
};

}  // namespace

TraceTrials::Results TraceTrials::run(const Options& options) {
  const std::string strokes =
      options.strokes.empty() ? TracingStrokes::defaultDirectory() : options.strokes;
  // Captures the folder by value, so the registered builder does not depend on this call's locals.
  engine::SceneManager::registerScene(
      kScene, [strokes](engine::Scene& scene) { TracingPracticeScene::buildFrom(scene, strokes); });
  const LetterTable table = LetterTable::load(LetterTable::defaultPath());
  // The traces are the child's from the start: no form shows its strokes first.
  engine::Settings& settings = engine::Settings::global();
  const bool demo = settings.getBool("tracing.demo");
  settings.set("tracing.demo", false);
  // Puts the setting back on every way out, the throws below included. The player is declared
  // later and so is destroyed before the setting returns.
  struct Restore {
    engine::Settings& settings;
    bool demo;
    ~Restore() { settings.set("tracing.demo", demo); }
  } restore{settings, demo};
  engine::Player player;
  if (!player.loadScene(kScene)) throw std::runtime_error("the tracing practice cannot be loaded");
  player.step();
  auto* latihan = engine::findObjectOfType<LatihanMenulis2>();
  if (!latihan) throw std::runtime_error("the tracing practice did not start");

  // One generator serves all forms, so with the same seed a form tried alone gets other traces
  // than it gets in a full run.
  TraceGenerator generator(options.seed);
  Tracer tracer(player);
  Results results;
  for (size_t letter = 0; letter < table.letters.size(); ++letter) {
    if (!latihan->CanTrace(static_cast<int>(letter))) continue;
    for (int form = 0; form < TracingStrokes::kMarkCount; ++form) {
      if (options.which && !options.which(letter, form)) continue;
      ++results.forms;
      for (int round = 0; round < options.rounds; ++round) {
        // Selected anew each round, because the round before has finished all of the form's
        // strokes.
        latihan->SetCurrentIndex(static_cast<int>(letter), static_cast<Huruf::TandaBaca>(form));
        player.stepSeconds(kSettleSeconds);
        LetterTracing* tracing = latihan->CurrentExercise();
        if (!tracing) throw std::runtime_error(table.letters[letter].name + " shows no exercise");
        // Rounds 0, 2, 4 use a jitter of 15 and rounds 1, 3, 5 one of 25, so a run of one round
        // never tries 25.
        const bool wide = round % 2 == 1;
        for (size_t s = 0; s < tracing->guidanceLines.size(); ++s) {
          const GuidanceLine& line = *tracing->guidanceLines[s];
          // Counted in the first round alone, so the total is of strokes and not of strokes times
          // rounds.
          if (round == 0) ++results.strokes;
          const std::string where = table.letters[letter].name + " " +
                                    Huruf::kTandaBacaNames[static_cast<size_t>(form)] +
                                    ", stroke " + std::to_string(s + 1);
          const std::vector<Vec2> way = screenWay(line);
          const bool dot = way.size() < 2;
          const auto trace = [&](const TraceGenerator::Options& kind) {
            return dot ? generator.tap(way.front(), kind) : generator.line(way, kind);
          };
          // Traces that must be refused, then one that must be taken.
          struct Off {
            Tally* tally;
            const char* what;
            TraceGenerator::Options kind;
          };
          TraceGenerator::Options displaced;
          displaced.displacement = kDisplacement;
          TraceGenerator::Options backwards;
          backwards.backwards = true;
          bool finished = false;
          // Once a wrong trace is taken the line is finished and can judge no more, so the other
          // traces are skipped and not counted as tried.
          for (const Off& off : {Off{&results.displaced, "displaced", displaced},
                                 Off{&results.backwards, "backwards", backwards}}) {
            // A dot is a single point, the same in both directions, so it has no backwards trace.
            if (finished || (dot && off.kind.backwards)) continue;
            ++off.tally->tried;
            if (!tracer.play(line, trace(off.kind))) continue;
            ++off.tally->accepted;
            results.misjudged.push_back(where + ": a " + off.what + " trace taken");
            finished = true;
          }
          if (!finished) {
            TraceGenerator::Options jittered;
            jittered.jitter = wide ? 25 : 15;
            Tally& tally = wide ? results.jitter25 : results.jitter15;
            ++tally.tried;
            finished = tracer.play(line, trace(jittered));
            if (finished) ++tally.accepted;
            else
              results.misjudged.push_back(where + ": a trace within " +
                                          std::to_string(static_cast<int>(jittered.jitter)) +
                                          " pixels refused");
          }
          // The next stroke's trials need this one finished. A stroke that even the careful trace
          // cannot finish ends the whole run.
          if (!finished && !tracer.careful(line))
            throw std::runtime_error(where + " cannot be finished even along its way");
        }
      }
    }
  }
  return results;
}
