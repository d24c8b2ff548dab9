#pragma once

#include <optional>
#include <string>

#include "engine/host/CommandLine.h"
#include "engine/host/Script.h"

namespace engine {

class Player;

// Runs the program without a display: a fixed clock, input from a script,
// screenshots from an offscreen renderer.
class HeadlessHost {
 public:
  // The exit status: 0 when the script ends or the app quits, 2 for bad input.
  static int run(const ProgramOptions& options, const std::string& firstScene);
  static void attachRenderer(Player& player);

 private:
  static int play(Player& player, const std::optional<Script>& script,
                  const ProgramOptions& options);
};

}  // namespace engine
