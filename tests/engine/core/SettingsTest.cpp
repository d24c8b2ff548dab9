#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Settings.h"
#include "support/Program.h"

using engine::Settings;
using engine::SettingsError;
using testing_support::TempDir;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::global().reset(); }
  void TearDown() override {
    Settings::global().reset();
    unsetenv("HIJAIYAH_ERROR_PRIMARY");
  }
};

TEST_F(SettingsTest, MissingKeysTakeTheirDefaultsAndTheFileOverridesThem) {
  TempDir dir;
  Settings& s = Settings::global();
  EXPECT_EQ(s.getString("app.identifier"), "org.hijaiyah.app");
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.fill"), 1.0);
  EXPECT_FALSE(s.isConfigured("errorReport.primary"));

  s.loadFile(dir.file("s.json", R"({"app": {"developmentBuild": true},
                                    "errorReport": {"primary": "http://127.0.0.1:1"},
                                    "ads": {"network": {"loadSeconds": 0.5}}})")
                 .string());
  EXPECT_TRUE(s.getBool("app.developmentBuild"));
  EXPECT_EQ(s.getString("errorReport.primary"), "http://127.0.0.1:1");
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.loadSeconds"), 0.5);
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.fill"), 1.0);
}

TEST_F(SettingsTest, KeysMayBeDottedOrNestedAndTheFileMayHaveComments) {
  TempDir dir;
  Settings& s = Settings::global();
  s.loadFile(dir.file("s.json", R"(// a commented settings file
    {
      "ads.network.fill": 0.25,  // dotted
      "ads": {"network.loadSeconds": 3, /* half and half */ "banner": {"ios": "unit"}},
      "app": {"sound": false}
    })")
                 .string());
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.fill"), 0.25);
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.loadSeconds"), 3);
  EXPECT_EQ(s.getString("ads.banner.ios"), "unit");
  EXPECT_FALSE(s.getBool("app.sound"));
}

TEST_F(SettingsTest, EnvironmentWinsOverTheFile) {
  TempDir dir;
  Settings& s = Settings::global();
  s.loadFile(dir.file("s.json", R"({"errorReport": {"primary": "http://from-file"}})").string());
  setenv("HIJAIYAH_ERROR_PRIMARY", "http://from-env", 1);
  EXPECT_EQ(s.getString("errorReport.primary"), "http://from-env");
}

TEST_F(SettingsTest, UnusableFilesNameTheFileAndTheKey) {
  TempDir dir;
  struct Case {
    const char* content;
    const char* message;
  };
  const Case cases[] = {
      {"[1, 2]", "must hold a JSON object"},
      {"{\"app\": ", "is not valid JSON"},
      {R"({"app": {"developmentBuild": "yes"}})",
       "key \"app.developmentBuild\" must be true or false"},
      {R"({"ads": {"network": 3}})", "key \"ads.network\" must be an object"},
      {R"({"crypto": {"passPhrase": 12}})", "key \"crypto.passPhrase\" must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string path = dir.file("bad.json", c.content).string();
    try {
      Settings::global().loadFile(path);
      ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Settings::global().loadFile((dir.path() / "missing.json").string()), SettingsError);
}

}  // namespace
