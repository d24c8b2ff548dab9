#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/core/Program.h"

using testing_support::runProgram;
using testing_support::TempDir;

namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string soak(const std::filesystem::path& out, int seed) {
  const auto result = runProgram("hijaiyah-soak", "--seed " + std::to_string(seed) +
                                                      " --minutes 1 --out '" + out.string() + "'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return result.output;
}

// A minute of a restless child: every frame of it played (nothing it pressed
// quit the app), nothing logged as an error, the memory printed; the same seed
// plays the same session, and the program plays its script to the end as well.
TEST(SoakToolTest, ASeededChildPlaysTheSameMinuteAndTheProgramPlaysItAgain) {
  TempDir dir;
  const std::string output = soak(dir.path() / "a", 7);
  // The last line played may run past the minute.
  std::smatch frames;
  ASSERT_TRUE(std::regex_search(output, frames, std::regex("soak: 1 minutes, ([0-9]+) frames")))
      << output;
  EXPECT_GE(std::stoi(frames[1]), 3600) << output;
  EXPECT_TRUE(std::regex_search(output, std::regex("minutes +0-1 +peak resident +[0-9.]+ MB")))
      << output;
  EXPECT_EQ(output.find("logged: "), std::string::npos) << output;
  soak(dir.path() / "b", 7);
  const std::string script = fileText(dir.path() / "a" / "soak.txt");
  EXPECT_GT(std::count(script.begin(), script.end(), '\n'), 100);
  // The first lines name the folder the session was written in; the rest is the same.
  const auto body = [](const std::string& text) { return text.substr(text.find("\n#") + 1); };
  std::string again = fileText(dir.path() / "b" / "soak.txt");
  again = std::regex_replace(again, std::regex("/b\\b"), "/a");
  EXPECT_EQ(body(again), body(script));

  const auto replay =
      runProgram("hijaiyah", "--headless --seed 7 --stats --script '" +
                                 (dir.path() / "a" / "soak.txt").string() + "' --screenshot-dir '" +
                                 (dir.path() / "a").string() + "'");
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_FALSE(std::regex_search(replay.output, std::regex("(^|\n)(error|exception|assert): ")))
      << replay.output;
}

TEST(SoakToolTest, BadArgumentsStopWithTheUsage) {
  for (const char* arguments : {"--minutes 0", "--minutes lots", "--seed -1", "--out ''", "now"}) {
    SCOPED_TRACE(arguments);
    const auto result = runProgram("hijaiyah-soak", arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("usage: hijaiyah-soak"), std::string::npos) << result.output;
  }
}

}  // namespace
