/*
 * Keeps the example settings files in step with the program's settings. The first test flattens
 * each file to dotted keys and matches them both ways against the schema, and the second starts
 * the program with each file and expects no complaint.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "support/core/Program.h"

using testing_support::runProgram;

namespace {

// The example settings files of content/settings/, which a newcomer copies.
const char* const kExamples[] = {"example.json", "example-dotted.json"};

std::string examplePath(const std::string& name) {
  return engine::Assets::path("content/settings/" + name);
}

// Every key of a settings file, dotted, with its value.
void flatten(const nlohmann::json& object, const std::string& prefix,
             std::map<std::string, nlohmann::json>& keys) {
  // Goes down through nested objects: {"ads": {"network": {"fill": 1}}} gives "ads.network.fill",
  // the same key as a file that spells it dotted at the top. That lets one check serve both
  // examples. Arrays are kept whole as values.
  for (const auto& [key, value] : object.items()) {
    const std::string dotted = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) flatten(value, dotted, keys);
    else keys[dotted] = value;
  }
}

TEST(SettingsExampleTest, EachExampleHoldsEveryKeyWithItsDefault) {
  for (const char* example : kExamples) {
    SCOPED_TRACE(example);
    std::ifstream in(examplePath(example));
    ASSERT_TRUE(in) << examplePath(example);
    // The examples hold comments, which standard JSON forbids, so the parser is told to skip them.
    // Bad JSON throws and fails the test.
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    std::map<std::string, nlohmann::json> keys;
    flatten(file, "", keys);
    for (const engine::Settings::Spec& spec : engine::Settings::global().schema()) {
      const auto found = keys.find(spec.key);
      if (found == keys.end()) {
        // Not fatal, so one run lists all the missing keys.
        ADD_FAILURE() << spec.key << " is missing";
        continue;
      }
      EXPECT_EQ(found->second, spec.fallback) << spec.key;
      // Each matched key is taken out, so what is left at the end is unknown to the schema.
      keys.erase(found);
    }
    for (const auto& [key, value] : keys) ADD_FAILURE() << key << " is not a setting";
  }
}

// Through the program itself, so that the examples load as a user's file would.
TEST(SettingsExampleTest, TheProgramRunsWithEachExampleAndSaysNothingOfIt) {
  for (const char* example : kExamples) {
    const auto result =
        runProgram("hijaiyah", "--headless --scene Demo --seconds 0.2 --settings '" +
                                   examplePath(example) + "'");
    EXPECT_EQ(result.exitCode, 0) << example << "\n" << result.output;
    EXPECT_EQ(result.output.find("warning:"), std::string::npos) << example << "\n"
                                                                 << result.output;
    EXPECT_EQ(result.output.find("error:"), std::string::npos) << example << "\n" << result.output;
  }
}

}  // namespace
