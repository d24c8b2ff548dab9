/*
 * Reads a script of input lines into a list of commands, checking everything before any of it is
 * played. Loading reads the whole file under a size limit and passes it to the parser, which
 * strips comments, splits each line into words and gives them to a LineParser. The first mistake
 * throws ScriptError with the source and line. Durations are limited both one by one and as a
 * running total.
 */
#include "engine/host/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"

namespace engine {

ScriptError::ScriptError(std::string source, int line, const std::string& message)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         message),
      line_(line) {}

namespace {

// A number as a reader would write it: 1e+300 rather than three hundred digits.
std::string shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

const std::string kLongestRun = shown(Script::kMaxSeconds) + " seconds (24 hours)";

// A file name that a control character would cut short or garble: the system
// reads a name only up to a NUL byte.
bool hasControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed, and
    // would count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// Parses one line that is already split. There must be at least one word, since the verb is read
// unchecked, and the source string must outlive the parser, which keeps a reference to it.
class LineParser {
 public:
  LineParser(const std::string& source, int line, std::vector<std::string> words)
      : source_(source), line_(line), words_(std::move(words)) {}

  ScriptCommand parse() {
    const std::string& verb = words_[0];
    // Zeroes what a verb does not set: commands without a duration must add 0 seconds to the
    // script's total. A wait sets no kind and relies on the one given here.
    ScriptCommand command{};
    command.line = line_;
    if (verb == "wait") {
      expect(1, "wait S");
      command.seconds = duration(1);
      if (command.seconds < 0) fail("wait needs a number of seconds that is not negative");
    } else if (verb == "tap") {
      // The number of words picks the form: "tap 100 200" is a point, while "tap" with a single
      // argument is a path. A path with a space in it would therefore be read as two coordinates.
      if (words_.size() == 3) {
        command.kind = ScriptCommand::Kind::TapPoint;
        command.from = point(1);
      } else {
        expect(1, "tap PATH or tap X Y");
        command.kind = ScriptCommand::Kind::TapPath;
        command.text = words_[1];
      }
    } else if (verb == "press" || verb == "move") {
      expect(2, verb + " X Y");
      command.kind = verb == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Move;
      command.from = point(1);
    } else if (verb == "release") {
      expect(0, "release");
      command.kind = ScriptCommand::Kind::Release;
    } else if (verb == "drag") {
      expect(5, "drag X1 Y1 X2 Y2 S");
      command.kind = ScriptCommand::Kind::Drag;
      command.from = point(1);
      command.to = point(3);
      command.seconds = duration(5);
      if (command.seconds <= 0) fail("drag needs a positive number of seconds");
    } else if (verb == "key") {
      expect(1, "key escape");
      if (words_[1] != "escape") fail("unknown key \"" + words_[1] + "\"; only escape is known");
      command.kind = ScriptCommand::Kind::KeyEscape;
    } else if (verb == "shot" || verb == "dump") {
      expect(1, verb + (verb == "shot" ? " NAME" : " FILE"));
      command.kind = verb == "shot" ? ScriptCommand::Kind::Shot : ScriptCommand::Kind::Dump;
      command.text = words_[1];
      if (hasControlCharacter(command.text))
        fail("a " + verb + (verb == "shot" ? " name" : " file name") +
             " cannot contain a control character");
      // Only shots are held to a bare name, which is written in the screenshot folder; a dump
      // takes a file name that may include folders.
      if (verb == "shot" && command.text.find_first_of("/\\") != std::string::npos)
        fail("a shot name cannot contain a path separator");
    } else if (verb == "load") {
      expect(1, "load SCENE");
      command.kind = ScriptCommand::Kind::Load;
      command.text = words_[1];
      // Looked up while parsing, so a misspelt scene is reported before the script starts. Scenes
      // must be registered by then.
      if (!SceneManager::isRegistered(command.text))
        fail("there is no scene named \"" + command.text + "\"");
    } else if (verb == "seed") {
      expect(1, "seed N");
      command.kind = ScriptCommand::Kind::Seed;
      const std::string& text = words_[1];
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, command.seed);
      if (ec != std::errc() || ptr != end) fail("\"" + text + "\" is not a seed (a whole number)");
    } else {
      fail("unknown command \"" + verb + "\"");
    }
    return command;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw ScriptError(source_, line_, message);
  }

  // Counts the arguments without the verb. It must run before words_ is indexed, as number and
  // point do not check their index.
  void expect(size_t arguments, const std::string& form) const {
    if (words_.size() != arguments + 1) fail("expected \"" + form + "\"");
  }

  double number(size_t index) const {
    const std::string& text = words_[index];
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole word must be a number, so "1.5s" is refused, and so are "inf" and "nan", which
    // from_chars would accept.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
      fail("\"" + text + "\" is not a number");
    return value;
  }

  // Seconds on the fixed clock, within the longest run a script may take.
  double duration(size_t index) const {
    const double seconds = number(index);
    // Checks only the upper limit; the lower one differs by command, as a wait may be 0 but a drag
    // may not.
    if (seconds > Script::kMaxSeconds)
      fail("a duration of " + shown(seconds) + " seconds is too long: a script runs for at most " +
           kLongestRun);
    return seconds;
  }

  Vec2 point(size_t index) const {
    return {static_cast<float>(number(index)), static_cast<float>(number(index + 1))};
  }

  const std::string& source_;
  int line_;
  std::vector<std::string> words_;
};

}  // namespace

Script Script::parse(std::istream& in, const std::string& source) {
  Script script;
  script.source_ = source;
  std::string line;
  double seconds = 0;
  // Blank lines and comments are counted too, so the number in an error matches the line in an
  // editor.
  for (int number = 1; std::getline(in, line); ++number) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const size_t hash = line.find('#');
    // A # starts a comment anywhere, even inside a word, so no name or path in a script can
    // contain one.
    if (hash != std::string::npos) line.resize(hash);
    std::vector<std::string> parts = words(line);
    if (parts.empty()) continue;
    script.commands_.push_back(LineParser(source, number, std::move(parts)).parse());
    seconds += script.commands_.back().seconds;
    // Each duration has passed its own limit, but the sum may not: two waits of 50000 seconds make
    // 100000, above the 86400 of 24 hours. The error names the line that crosses the limit.
    if (seconds > kMaxSeconds)
      throw ScriptError(source, number,
                        "the waits and drags up to this line take more than " + kLongestRun +
                            ", the longest run a script may take");
  }
  return script;
}

Script Script::load(const std::string& path) {
  Assets::Bytes bytes;
  try {
    bytes = Assets::readFile(path, kMaxBytes);
  } catch (const AssetError& e) {
    using Reason = AssetError::Reason;
    throw ScriptError(
        path, 0,
        e.reason() == Reason::Folder ? "the script is a folder, not a file"
        : e.reason() == Reason::TooLarge
            ? "the script is larger than the limit of " + std::to_string(kMaxBytes >> 20) + " MiB"
            : "the script cannot be read");
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return parse(in, path);
}

}  // namespace engine
