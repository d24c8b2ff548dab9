/*
 * Sorts a command line into words and options, hands out option values checked against a range,
 * and turns exceptions into exit statuses. run() ties it together: it parses, answers a request
 * for help, or calls the tool's body, which may itself throw a UsageError that is reported like a
 * parsing one.
 */
#include "tools/common/ToolArguments.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

namespace {

bool among(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Numbers in the form a person reads them: 0.1, not 0.100000.
std::string shown(double value) {
  // %g keeps six significant digits, so a longer limit is rounded in the message.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
std::string shown(long value) { return std::to_string(value); }

// One line for the terminal: a message may quote text that holds line breaks.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

ToolArguments::ToolArguments(int argc, char** argv, const Syntax& syntax) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so an unknown option after --help is still an error.
      help_ = true;
    } else if (among(syntax.flags, arg)) {
      // A flag is kept with an empty value, just so that has() finds it.
      given_[arg] = "";
    } else if (among(syntax.options, arg)) {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      // The next argument is taken whatever it looks like, so "--scale -5" gives "-5". A repeated
      // option keeps its last value.
      given_[arg] = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option \"" + arg + "\"");
    } else {
      // A lone "-" also lands here, as the test above wants more than one character.
      words_.push_back(arg);
    }
  }
}

bool ToolArguments::has(std::string_view name) const { return given_.find(name) != given_.end(); }

std::string ToolArguments::text(std::string_view name, std::string fallback) const {
  const auto found = given_.find(name);
  return found == given_.end() ? fallback : found->second;
}

// The option NAME as a T from MIN to MAX; a UsageError naming the range otherwise.
template <class T>
T ToolArguments::parsed(std::string_view name, T fallback, T min, T max) const {
  const auto found = given_.find(name);
  if (found == given_.end()) return fallback;
  const std::string& value = found->second;
  T result{};
  const char* end = value.data() + value.size();
  const auto [at, error] = std::from_chars(value.data(), end, result);
  // at != end refuses trailing text such as "12x". The range test is negated as a whole so that
  // "nan", which from_chars reads as a double and which fails every comparison, is refused too.
  if (value.empty() || error != std::errc() || at != end || !(result >= min && result <= max))
    throw UsageError(std::string(name) + " takes a number from " + shown(min) + " to " +
                     shown(max) + ", not \"" + value + "\"");
  return result;
}

long ToolArguments::whole(std::string_view name, long fallback, long min, long max) const {
  return parsed(name, fallback, min, max);
}

double ToolArguments::number(std::string_view name, double fallback, double min, double max) const {
  return parsed(name, fallback, min, max);
}

int ToolArguments::run(const char* tool, const char* usage, int argc, char** argv,
                       const Syntax& syntax, const std::function<int(const ToolArguments&)>& body) {
  // Parsing stays inside the try, so errors from the constructor get their status here as well.
  try {
    const ToolArguments args(argc, argv, syntax);
    if (args.help()) {
      std::fputs(usage, stdout);
      return 0;
    }
    return body(args);
  } catch (const UsageError& e) {
    // Caught before std::exception, its base, which would otherwise take it and leave out the
    // usage.
    std::fprintf(stderr, "%s: %s\n\n%s", tool, oneLine(e.what()).c_str(), usage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool, oneLine(e.what()).c_str());
    return 1;
  }
}
