/*
 * Runs the program with no window: it loads the script if there is one, builds a player with an
 * offscreen renderer, loads the first scene, and then either plays the script or steps for a set
 * time. Failures in the script or the scene become exit status 2.
 */
#include "engine/host/HeadlessHost.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/host/FrameStats.h"
#include "engine/host/HeapPolicy.h"
#include "engine/host/Player.h"
#include "engine/host/ScriptRunner.h"
#include "engine/render/OffscreenRenderer.h"

namespace engine {

namespace {
// Without a script or a time limit the program shows its first seconds and stops.
constexpr double kDefaultSeconds = 5.0;
}  // namespace

void HeadlessHost::attachRenderer(Player& player) {
  // Failing to make a renderer is not fatal: the run goes on, and the player refuses screenshots
  // for want of one.
  try {
    const Runtime& runtime = player.runtime();
    player.setRenderer(
        std::make_unique<OffscreenRenderer>(runtime.screenWidth(), runtime.screenHeight()));
  } catch (const std::exception& e) {
    Log::error(std::string("No offscreen renderer, so no screenshots: ") + e.what());
  }
}

int HeadlessHost::run(const ProgramOptions& options, const std::string& firstScene) {
  // The script is parsed before the player exists, so a mistake in it ends the run before any
  // scene loads.
  std::optional<Script> script;
  if (!options.script.empty()) {
    try {
      script = Script::load(options.script);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }

  PlayerOptions playerOptions;
  playerOptions.fps = options.fps;
  playerOptions.seed = options.seed;
  playerOptions.realtime = options.realtime;
  playerOptions.screenWidth = options.screenWidth.value_or(1080);
  playerOptions.screenHeight = options.screenHeight.value_or(1920);
  // Set before the player and its scenes allocate, so that their big blocks already follow the
  // policy.
  HeapPolicy::separateBigBlocks();
  // Declared before the player, and so destroyed after it, because the player keeps a pointer to
  // it.
  FrameStats stats;
  Player player(playerOptions);
  player.setReturnMemoryAfterLoads(true);
  if (options.stats) player.setStats(&stats);
  attachRenderer(player);
  if (!player.loadScene(firstScene)) return 2;
  const int status = play(player, script, options);
  // Printed even when the script failed while running; the status still tells of the failure.
  if (options.stats) std::printf("%s\n", stats.summary().c_str());
  return status;
}

int HeadlessHost::play(Player& player, const std::optional<Script>& script,
                       const ProgramOptions& options) {
  if (!script) {
    player.stepSeconds(options.seconds.value_or(kDefaultSeconds));
    return 0;
  }
  try {
    ScriptRunner(player, options.screenshotDir).run(*script, options.seconds);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return 0;
}

}  // namespace engine
