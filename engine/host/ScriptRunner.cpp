/*
 * Plays a parsed script against a player, one command after another, in the order of the lines.
 * Each command becomes calls on the player, which runs the frames it needs, so the runner keeps no
 * state of its own between commands. Commands that can fail, a tap by path, a shot and a dump,
 * turn their reason into a ScriptError with the command's line, and that ends the run.
 */
#include "engine/host/ScriptRunner.h"

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/Player.h"

namespace engine {

namespace {
std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}
}  // namespace

ScriptRunner::ScriptRunner(Player& player, std::string screenshotDir)
    : player_(player), screenshotDir_(std::move(screenshotDir)) {}

void ScriptRunner::run(const Script& script, std::optional<double> timeLimit) {
  player_.setTimeLimit(timeLimit);
  for (const ScriptCommand& command : script.commands()) {
    if (player_.quitRequested()) return;
    // The limit is tested on both sides of the command: before it, so that a limit already used up
    // runs nothing, and after it, so that the stop is logged with the line that used up the time.
    if (!player_.timeUp()) execute(script, command);
    if (player_.timeUp()) {
      Log::info("The time limit is reached at line " + std::to_string(command.line) + ", " +
                secondsText(player_.runtime().time()) + " s into the run");
      return;
    }
  }
}

void ScriptRunner::execute(const Script& script, const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Wait: player_.stepSeconds(command.seconds); break;
    case Kind::TapPoint: player_.tap(command.from); break;
    case Kind::TapPath: {
      std::string error;
      // A tap by path can fail, unlike a tap at a point, because the path has to be resolved in
      // the live tree at this moment.
      if (!player_.tap(command.text, &error))
        throw ScriptError(script.source(), command.line, error);
      break;
    }
    case Kind::Press: player_.press(command.from); break;
    case Kind::Move: player_.move(command.from); break;
    case Kind::Release: player_.release(); break;
    case Kind::Drag: player_.drag({command.from, command.to}, command.seconds); break;
    case Kind::KeyEscape: player_.keyEscape(); break;
    case Kind::Shot: writeShot(script, command); break;
    case Kind::Dump: writeDump(script, command); break;
    case Kind::Seed: Random::setSeed(command.seed); break;
    case Kind::Load: {
      // Loads like the app does, at the end of the next frame.
      player_.runtime().requestSceneLoad(command.text);
      // The request takes effect only when a frame ends, so one frame runs here and the next
      // command meets the new scene.
      player_.step();
      break;
    }
  }
}

// A shot or a dump that cannot be written stops the run: a script that asks
// for a picture or a tree is useless without it.
void ScriptRunner::writeShot(const Script& script, const ScriptCommand& command) {
  // The overload with an error code does not throw for file system errors, and a folder that
  // already exists is no error.
  std::error_code error;
  std::filesystem::create_directories(screenshotDir_, error);
  if (error)
    throw ScriptError(
        script.source(), command.line,
        "cannot make the screenshot folder \"" + screenshotDir_ + "\": " + error.message());
  const std::string path =
      (std::filesystem::path(screenshotDir_) / (command.text + ".png")).string();
  std::string reason;
  if (!player_.screenshot(path, &reason))
    throw ScriptError(script.source(), command.line, "cannot write \"" + path + "\": " + reason);
  Log::info("Screenshot written: " + path);
}

void ScriptRunner::writeDump(const Script& script, const ScriptCommand& command) {
  AtomicFile file(command.text);
  // The commit is tried only after a successful write, and either failure is reported through the
  // file's own error text.
  if (!file.write(player_.dump().dump(2) + '\n') || !file.commit())
    throw ScriptError(script.source(), command.line,
                      "cannot write \"" + command.text + "\": " + file.error());
}

}  // namespace engine
