// libFuzzer target for the headless script reader: any text parses or fails
// with a ScriptError, and what parses keeps to the limits a script has.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenes/AppScenes.h"
#include "engine/host/Script.h"

namespace {

bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

void check(const engine::Script& script) {
  double seconds = 0;
  for (const engine::ScriptCommand& command : script.commands()) {
    using Kind = engine::ScriptCommand::Kind;
    seconds += command.seconds;
    if ((command.kind == Kind::Shot || command.kind == Kind::Dump) &&
        hasControlCharacter(command.text))
      __builtin_trap();
  }
  if (seconds > engine::Script::kMaxSeconds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  registerAppScenes();  // so that `load` lines name real scenes
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    check(engine::Script::parse(in, "fuzz.txt"));
  } catch (const engine::ScriptError&) {
  }
  return 0;
}
