#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A script line that cannot be run; the message starts with the file and the
// line number (no number for the file as a whole).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(std::string source, int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

struct ScriptCommand {
  enum class Kind {
    Wait,
    TapPath,
    TapPoint,
    Press,
    Move,
    Release,
    Drag,
    KeyEscape,
    Shot,
    Dump,
    Load,
    Seed
  };
  Kind kind;
  int line;
  double seconds = 0;
  uint64_t seed = 0;
  Vec2 from, to;
  std::string text;  // path, file or scene name
};

// Headless input scripts, one command a line; blank lines and # comments are skipped:
//   wait S | tap PATH | tap X Y | press X Y | move X Y | release
//   drag X1 Y1 X2 Y2 S | key escape | shot NAME | dump FILE | load SCENE | seed N
class Script {
 public:
  // A script file holds at most this many bytes, and its waits and drags take
  // at most this long on the fixed clock, alone or together.
  static constexpr size_t kMaxBytes = size_t{16} << 20;
  static constexpr double kMaxSeconds = 24 * 60 * 60;

  // Checks every line first, so a bad line stops the run before it starts.
  static Script parse(std::istream& in, const std::string& source);
  static Script load(const std::string& path);

  const std::string& source() const { return source_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::string source_;
  std::vector<ScriptCommand> commands_;
};

}  // namespace engine
