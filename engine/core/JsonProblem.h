#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a text stops being usable JSON, told without quoting any of it (a
// settings file may hold a pass phrase): the line and column, the keys leading
// to the value being read, and what is wrong in the parser's own fixed words
// ("invalid string: missing closing quote").
struct JsonProblem {
  int line = 1;
  int column = 1;  // in characters
  // The names and list places around the fault, outermost first:
  // {"letters", "[3]", "huruf"}. Names are the text's own; see where().
  std::vector<std::string> path;
  std::string what;

  // Nothing when TEXT parses (as the same parser with the same comment rule reads it).
  static std::optional<JsonProblem> find(std::string_view text, bool comments);
  // PATH as "letters[3].huruf"; empty at the top.
  std::string where() const;
};

}  // namespace engine
