#include "engine/host/ScriptRunner.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/host/Player.h"

namespace engine {

ScriptRunner::ScriptRunner(Player& player, std::string screenshotDir)
    : player_(player), screenshotDir_(std::move(screenshotDir)) {}

void ScriptRunner::run(const Script& script, std::optional<double> timeLimit) {
  for (const ScriptCommand& command : script.commands()) {
    if (player_.quitRequested()) return;
    if (timeLimit && player_.runtime().time() >= *timeLimit) return;
    execute(script, command);
  }
}

void ScriptRunner::execute(const Script& script, const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Wait: player_.stepSeconds(command.seconds); break;
    case Kind::TapPoint: player_.tap(command.from); break;
    case Kind::TapPath: {
      std::string error;
      if (!player_.tap(command.text, &error)) throw ScriptError(script.source(), command.line, error);
      break;
    }
    case Kind::Press: player_.press(command.from); break;
    case Kind::Move: player_.move(command.from); break;
    case Kind::Release: player_.release(); break;
    case Kind::Drag: player_.drag({command.from, command.to}, command.seconds); break;
    case Kind::KeyEscape: player_.keyEscape(); break;
    case Kind::Shot: {
      std::filesystem::create_directories(screenshotDir_);
      const std::string path = (std::filesystem::path(screenshotDir_) / (command.text + ".png")).string();
      if (player_.screenshot(path)) Log::info("Screenshot written: " + path);
      break;
    }
    case Kind::Dump: writeDump(script, command); break;
    case Kind::Load: {
      // Loads like the app does, at the end of the next frame.
      player_.runtime().requestSceneLoad(command.text);
      player_.step();
      break;
    }
  }
}

void ScriptRunner::writeDump(const Script& script, const ScriptCommand& command) {
  std::ofstream out(command.text);
  if (!out) throw ScriptError(script.source(), command.line, "cannot write \"" + command.text + "\"");
  out << player_.dump().dump(2) << '\n';
}

}  // namespace engine
