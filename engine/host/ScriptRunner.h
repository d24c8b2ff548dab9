#pragma once

#include <optional>
#include <string>

#include "engine/host/Script.h"

namespace engine {

class Player;

// Plays a script on a player. Input lines run the frames that see them; a tap
// takes two frames, a drag one frame per step of its time.
class ScriptRunner {
 public:
  ScriptRunner(Player& player, std::string screenshotDir);
  // Stops early when the app quits or the time limit is reached, even inside a
  // long wait. Throws ScriptError for a line that cannot run (a shot or dump
  // that cannot be written, a missing node).
  void run(const Script& script, std::optional<double> timeLimit = std::nullopt);

 private:
  void execute(const Script& script, const ScriptCommand& command);
  void writeShot(const Script& script, const ScriptCommand& command);
  void writeDump(const Script& script, const ScriptCommand& command);

  Player& player_;
  std::string screenshotDir_;
};

}  // namespace engine
