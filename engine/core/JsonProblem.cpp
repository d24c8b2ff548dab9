/*
 * Reparses a text with a SAX handler to locate its first fault without repeating the input.
 * Locator keeps one Level per open object or list; when the parser reports an error, those levels
 * become the path and the exception becomes a fixed description. find() then converts the parser's
 * byte position into a line and column.
 */
#include "engine/core/JsonProblem.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// The parser's description of EXCEPTION, which is fixed text, without the
// part that quotes the input ("; last read: '...'").
std::string describe(const nlohmann::detail::exception& exception) {
  // This exception's message quotes the offending number, so fixed words replace it.
  if (exception.id == 406) return "a number too large to hold";
  const std::string message = exception.what();
  // A message ending in "parsing value - invalid literal; last read: 'trx'" is cut to "invalid
  // literal". Without the "last read" part, the count is so large that substr runs to the end.
  const size_t start = message.find(" - ");
  if (exception.id != 101 || start == std::string::npos) return "not JSON here";
  std::string what = message.substr(start + 3, message.find("; last read: '") - start - 3);
  // The one lexer message that names a character of the text.
  if (what.rfind("invalid string: control character", 0) == 0)
    what = "invalid string: a control character must be escaped";
  return what;
}

// Follows the parse, keeping the names and list places down to the value
// being read, and stops at the first fault.
class Locator : public nlohmann::json_sax<json> {
 public:
  std::optional<JsonProblem> problem;
  size_t position = 0;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& name) override {
    levels_.back().name = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t at, const std::string&,
                   const nlohmann::detail::exception& exception) override {
    position = at;
    JsonProblem found;
    // For {"a": [1, 2, x the object level holds the name "a" and the list level has counted two
    // values, giving "a", "[2]". An object whose first key has not been read adds nothing.
    for (const Level& level : levels_) {
      if (level.list) found.path.push_back("[" + std::to_string(level.index) + "]");
      else if (level.name) found.path.push_back(*level.name);
    }
    found.what = describe(exception);
    problem = std::move(found);
    return false;
  }

 private:
  struct Level {
    bool list = false;
    size_t index = 0;
    std::optional<std::string> name;
  };
  // Counts a finished value, so in a list the index is the place of the value to be read next.
  bool value() {
    if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
    return true;
  }
  bool open(bool list) {
    levels_.push_back({list, 0, std::nullopt});
    return true;
  }
  bool close() {
    // The container's own level must go first: the closed container then counts as one value of
    // its parent.
    levels_.pop_back();
    return value();
  }
  std::vector<Level> levels_;
};

// UTF-8 bytes of the form 10xxxxxx continue a character, so they must not advance the column.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::optional<JsonProblem> JsonProblem::find(std::string_view text, bool comments) {
  Locator locator;
  json::sax_parse(text, &locator, json::input_format_t::json, /*strict=*/true, comments);
  if (!locator.problem) return std::nullopt;
  JsonProblem problem = std::move(*locator.problem);
  // The parser counts the character it stopped at as read.
  const size_t end = std::min(text.size(), locator.position > 0 ? locator.position - 1 : 0);
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++problem.line;
      problem.column = 1;
    } else if (!continuationByte(text[i])) {
      ++problem.column;
    }
  }
  return problem;
}

std::string JsonProblem::where() const {
  std::string joined;
  for (const std::string& part : path) {
    // The empty check comes first because front() on an empty key would be undefined; such a key
    // still gets its dot.
    if (!joined.empty() && (part.empty() || part.front() != '[')) joined += '.';
    joined += part;
  }
  return joined;
}

}  // namespace engine
