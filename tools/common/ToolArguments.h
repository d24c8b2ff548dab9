#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The command line of a tool: words (the verb and its operands) and
// "--name" options, each either a flag or an option that takes one value.
// Every tool reads its arguments through this, so they all answer a bad
// command line the same way: the tool's name, what is wrong, and the usage.
//
//   return ToolArguments::run("hijaiyah-x", kUsage, argc, argv, {{"--grid"}, {"--scale"}},
//                             [](const ToolArguments& args) { ...; return 0; });
class ToolArguments {
 public:
  // A command line the tool cannot take; run() prints it with the usage.
  class UsageError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  struct Syntax {
    std::vector<std::string> flags;    // "--grid"
    std::vector<std::string> options;  // "--scale", followed by its value
  };

  // Throws UsageError for an unknown option or one without its value.
  ToolArguments(int argc, char** argv, const Syntax& syntax);

  const std::vector<std::string>& words() const { return words_; }
  // --help or -h was given.
  bool help() const { return help_; }
  // The flag or option was given.
  bool has(std::string_view name) const;
  // The option's value, or FALLBACK when it was not given.
  std::string text(std::string_view name, std::string fallback = {}) const;
  // The option as a whole number from MIN to MAX; a UsageError for anything else.
  long whole(std::string_view name, long fallback, long min, long max) const;
  // The option as a number from MIN to MAX; a UsageError for anything else.
  double number(std::string_view name, double fallback, double min, double max) const;

  // Parses the command line and runs BODY, printing USAGE for --help (status
  // 0) and, after "TOOL: what is wrong", for a UsageError (status 2); any other
  // exception is printed as "TOOL: message" (status 1).
  static int run(const char* tool, const char* usage, int argc, char** argv, const Syntax& syntax,
                 const std::function<int(const ToolArguments&)>& body);

 private:
  template <class T>
  T parsed(std::string_view name, T fallback, T min, T max) const;

  std::vector<std::string> words_;
  std::map<std::string, std::string, std::less<>> given_;
  bool help_ = false;
};
