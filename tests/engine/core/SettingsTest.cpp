/*
 * Checks where a setting's value comes from and which declarations and files are refused. The
 * environment wins over a loaded file, and both win over a value stored with setUnlessGiven(),
 * which in turn stands over the declared default. The tests share the process-wide registry, so
 * the test class declares the same probe keys before each one and clears the values before and
 * after. Errors are judged by their text, which has to lead the reader to the file and key at
 * fault.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Settings.h"
#include "support/core/Program.h"

using engine::Settings;
using engine::SettingsError;
using testing_support::TempDir;
using Type = Settings::Type;

namespace {

// A registry of the test's own, as a layer or an app would declare it.
class SettingsTest : public ::testing::Test {
 protected:
  // Runs before each test on the same registry, which works because declaring an identical key
  // again changes nothing. A spec may go on with the environment variable that overrides it and a
  // flag that marks it secret, as the last two do. reset() drops values but keeps the
  // declarations.
  void SetUp() override {
    Settings::global().declare({
        {"probe.name", Type::String, "plain"},
        {"probe.loud", Type::Bool, true},
        {"probe.deep.level", Type::Number, 2.5},
        {"probe.deep.level2", Type::Number, 0.0},
        {"probe.endpoint", Type::String, "", "ENGINE_PROBE_ENDPOINT"},
        {"probe.key", Type::String, "", "", true},
    });
    Settings::global().reset();
  }
  void TearDown() override {
    Settings::global().reset();
    // The variable belongs to the process, so left in place it would override the endpoint in the
    // tests that follow.
    unsetenv("ENGINE_PROBE_ENDPOINT");
  }
};

TEST_F(SettingsTest, MissingKeysTakeTheirDefaultsAndTheFileOverridesThem) {
  TempDir dir;
  Settings& s = Settings::global();
  EXPECT_EQ(s.getString("probe.name"), "plain");
  EXPECT_DOUBLE_EQ(s.getNumber("probe.deep.level"), 2.5);
  EXPECT_FALSE(s.isConfigured("probe.endpoint"));

  s.loadFile(dir.file("s.json", R"({"probe": {"loud": false, "endpoint": "http://127.0.0.1:1",
                                              "deep": {"level": 0.5}}})")
                 .string());
  EXPECT_FALSE(s.getBool("probe.loud"));
  EXPECT_EQ(s.getString("probe.endpoint"), "http://127.0.0.1:1");
  EXPECT_DOUBLE_EQ(s.getNumber("probe.deep.level"), 0.5);
  EXPECT_EQ(s.getString("probe.name"), "plain");
}

// What the app saved itself takes a default's place: under the file, the
// environment and set(), over the declared default.
TEST_F(SettingsTest, AValueSetUnlessGivenYieldsToTheFileTheEnvironmentAndSet) {
  TempDir dir;
  Settings& s = Settings::global();
  s.loadFile(dir.file("s.json", R"({"probe": {"loud": true}})").string());
  // False means the value was not taken: the file gave this key, so its true stays.
  EXPECT_FALSE(s.setUnlessGiven("probe.loud", false));
  EXPECT_TRUE(s.getBool("probe.loud"));
  EXPECT_TRUE(s.setUnlessGiven("probe.name", "saved"));
  EXPECT_EQ(s.getString("probe.name"), "saved");
  EXPECT_FALSE(s.isConfigured("probe.endpoint"));
  EXPECT_TRUE(s.setUnlessGiven("probe.endpoint", "http://127.0.0.1:2"));
  // The variable is set after both the load and the stored value, yet the next read returns it:
  // the environment is looked up when a key is read, not when a file is loaded.
  setenv("ENGINE_PROBE_ENDPOINT", "http://127.0.0.1:3", 1);
  EXPECT_EQ(s.getString("probe.endpoint"), "http://127.0.0.1:3");
  s.set("probe.name", "chosen");
  EXPECT_FALSE(s.setUnlessGiven("probe.name", "saved"));
  EXPECT_EQ(s.getString("probe.name"), "chosen");
  // The type is checked here as well: a number key refuses a string.
  EXPECT_THROW(s.setUnlessGiven("probe.deep.level", "high"), SettingsError);
}

TEST_F(SettingsTest, KeysMayBeDottedOrNestedAndTheFileMayHaveComments) {
  TempDir dir;
  Settings& s = Settings::global();
  // The three spellings mix: "probe.deep.level" is dotted from the top, "deep.level2" is dotted
  // inside a nested section, and "name" is fully nested. Both ways into the probe section add up,
  // and neither replaces the other.
  s.loadFile(dir.file("s.json", R"(// a commented settings file
    {
      "probe.deep.level": 0.25,  // dotted
      "probe": {"deep.level2": 3, /* half and half */ "name": "nested"},
      "probe.loud": false
    })")
                 .string());
  EXPECT_DOUBLE_EQ(s.getNumber("probe.deep.level"), 0.25);
  EXPECT_DOUBLE_EQ(s.getNumber("probe.deep.level2"), 3);
  EXPECT_EQ(s.getString("probe.name"), "nested");
  EXPECT_FALSE(s.getBool("probe.loud"));
}

// Given is not the same as set apart from the default: a file may give the
// default value on purpose, and the program may then leave it alone.
TEST_F(SettingsTest, AKeyIsGivenByTheFileASetOrTheEnvironmentEvenAtItsDefault) {
  TempDir dir;
  Settings& s = Settings::global();
  EXPECT_FALSE(s.isGiven("probe.loud"));
  EXPECT_FALSE(s.isGiven("probe.endpoint"));
  // true is the declared default too, so this tells a key the file names from one that merely
  // holds its default.
  s.loadFile(dir.file("s.json", R"({"probe": {"loud": true}})").string());
  EXPECT_TRUE(s.isGiven("probe.loud"));
  EXPECT_FALSE(s.isGiven("probe.name"));
  s.set("probe.name", "plain");
  EXPECT_TRUE(s.isGiven("probe.name"));
  setenv("ENGINE_PROBE_ENDPOINT", "http://127.0.0.1:1", 1);
  EXPECT_TRUE(s.isGiven("probe.endpoint"));
  s.reset();
  // reset() forgets what the file and set() gave. The endpoint is not asked about here, as its
  // variable is still set until TearDown().
  EXPECT_FALSE(s.isGiven("probe.loud"));
  EXPECT_FALSE(s.isGiven("probe.name"));
}

TEST_F(SettingsTest, EnvironmentWinsOverTheFile) {
  TempDir dir;
  Settings& s = Settings::global();
  s.loadFile(dir.file("s.json", R"({"probe": {"endpoint": "http://from-file"}})").string());
  setenv("ENGINE_PROBE_ENDPOINT", "http://from-env", 1);
  EXPECT_EQ(s.getString("probe.endpoint"), "http://from-env");
}

TEST_F(SettingsTest, UnusableFilesNameTheFileAndTheKey) {
  TempDir dir;
  struct Case {
    const char* content;
    const char* message;
  };
  // Each message is looked for as a part of the error text. In the 1e999 case the number fills
  // columns 30 to 34 and is beyond what a double can hold; the error points at its last character.
  const Case cases[] = {
      {"[1, 2]", "must hold a JSON object"},
      {"{\"probe\": ", "is not valid JSON"},
      {R"({"probe": {"loud": "yes"}})", "key \"probe.loud\" must be true or false"},
      {R"({"probe": {"deep": 3}})", "key \"probe.deep\" must be an object"},
      {R"({"probe": {"key": 12}})", "key \"probe.key\" must be a string"},
      {R"({"probe": {"deep": {"level": 1e999}}})",
       "at line 1, column 34 (in \"probe.deep.level\"): a number too large to hold"},
      // A name nobody declared is the file's own text: only the part declared is named.
      {R"({"probe.deep": {"Undeclared": tru}})", "(in \"probe.deep\"): invalid literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string path = dir.file("bad.json", c.content).string();
    try {
      Settings::global().loadFile(path);
      // Reached only when loadFile() returns, so a file that is wrongly accepted fails the test
      // instead of passing unseen.
      ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Settings::global().loadFile((dir.path() / "missing.json").string()), SettingsError);
  // A directory exists but cannot be read as a settings file, so it has to fail like the missing
  // one above.
  EXPECT_THROW(Settings::global().loadFile(dir.path().string()), SettingsError);
}

TEST_F(SettingsTest, TheRegistryKnowsOnlyWhatWasDeclaredAndEachKeyOnce) {
  Settings& s = Settings::global();
  EXPECT_THROW(s.getString("probe.unknown"), SettingsError);
  EXPECT_THROW(s.set("probe.unknown", "x"), SettingsError);
  EXPECT_TRUE(s.isSecret("probe.key"));
  EXPECT_FALSE(s.isSecret("probe.name"));
  EXPECT_EQ(s.spec("probe.endpoint").environment, "ENGINE_PROBE_ENDPOINT");

  s.declare({"probe.name", Type::String, "plain"});  // the same again: nothing happens
  // Keys form a tree in which a name is either a section or a value. "probe.deep" already holds
  // "level", so it cannot be a number, and "probe.name" is a string, so nothing can lie below it.
  // The other two clash with an earlier default and with the spec's own type.
  const struct {
    Settings::Spec spec;
    const char* message;
  } refused[] = {
      {{"probe.name", Type::String, "other"}, "declared twice, differently"},
      {{"probe.deep", Type::Number, 1.0}, "names a section"},
      {{"probe.name.inner", Type::Number, 1.0}, "lies inside the setting \"probe.name\""},
      {{"probe.count", Type::Number, "three"}, "its default must be a number"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.spec.key);
    try {
      s.declare(c.spec);
      ADD_FAILURE() << "declared";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The refused declarations must leave the first one as it was, its default included.
  EXPECT_EQ(s.getString("probe.name"), "plain");
}

}  // namespace
