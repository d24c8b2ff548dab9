/*
 * Checks the table of settings the app declares, which source of a value wins, and how the values
 * reach engine::Application. A loaded JSON file overrides a declared default, and an environment
 * variable overrides the file. AppStartup::configureApplication() then carries the app's identity,
 * platform and build kind over to Application, so the tests call it after the values are set.
 * Settings::global() and the Application info are shared by the whole process, so the fixture
 * resets the one and restores the other around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/shell/AppSettings.h"
#include "app/shell/AppStartup.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"

using engine::Settings;
using testing_support::TempDir;

namespace {

class AppSettingsTest : public ::testing::Test {
 protected:
  // The info is saved before the test can configure anything, so TearDown can put back what was
  // there.
  void SetUp() override {
    saved_ = engine::Application::info();
    Settings::global().reset();
  }
  void TearDown() override {
    Settings::global().reset();
    // A variable left set would win over the file and the default in later tests of the same
    // process.
    unsetenv("HIJAIYAH_ERROR_PRIMARY");
    engine::Application::configure(saved_);
  }

 private:
  engine::Application::Info saved_;
};

// Every key the app and its ad layer read, with its default and variable.
TEST_F(AppSettingsTest, EveryKeyIsDeclaredWithItsDefaultVariableAndSecrecy) {
  using Type = Settings::Type;
  // Each row gives key, type and default, then the environment variable and the secrecy flag where
  // there are any. Rows that leave out the last fields are compared with the defaults Spec gives
  // those fields.
  const Settings::Spec expected[] = {
      {"app.identifier", Type::String, "org.hijaiyah.app"},
      {"app.version", Type::String, "1.0.0"},
      {"app.sound", Type::Bool, true},
      {"app.platform", Type::String, ""},
      {"app.developmentBuild", Type::Bool, false},
      {"app.deviceModel", Type::String, ""},
      {"app.dataDirectory", Type::String, "", "HIJAIYAH_DATA_DIR"},
      {"reading.fatah", Type::Bool, true},
      {"reading.kasrah", Type::Bool, true},
      {"reading.dommah", Type::Bool, true},
      {"reading.tanwin", Type::Bool, true},
      {"reading.sukun", Type::Bool, true},
      {"reading.tasydid", Type::Bool, true},
      {"errorReport.primary", Type::String, "", "HIJAIYAH_ERROR_PRIMARY"},
      {"errorReport.alternate", Type::String, "", "HIJAIYAH_ERROR_ALTERNATE"},
      {"ads.interstitial.android", Type::String, ""},
      {"ads.interstitial.ios", Type::String, ""},
      {"ads.banner.android", Type::String, ""},
      {"ads.banner.ios", Type::String, ""},
      {"tracing.demo", Type::Bool, true},
      {"ads.network.fill", Type::Number, 1.0},
      {"ads.network.loadSeconds", Type::Number, 1.0},
      {"ads.network.failMessage", Type::String, ""},
      {"ads.network.autoCloseSeconds", Type::Number, 0.0},
      {"crypto.passPhrase", Type::String, "", "HIJAIYAH_PASS_PHRASE", true},
      {"crypto.saltText", Type::String, "", "HIJAIYAH_SALT_TEXT", true},
      {"crypto.stringSalt", Type::String, "", "HIJAIYAH_STRING_SALT", true},
  };
  AppSettings::declare();  // again: nothing changes
  // The loop below finds a listed key that is missing or different; only this count finds a
  // declared key that the list lacks.
  EXPECT_EQ(Settings::global().schema().size(), std::size(expected));
  for (const Settings::Spec& spec : expected) {
    SCOPED_TRACE(spec.key);
    EXPECT_EQ(Settings::global().spec(spec.key), spec);
  }
}

TEST_F(AppSettingsTest, TheFileOverridesTheDefaultsAndTheEnvironmentWins) {
  TempDir dir;
  Settings& s = Settings::global();
  // Nested objects are reached by dotted keys: "ads", "network", "loadSeconds" in the file becomes
  // ads.network.loadSeconds.
  s.loadFile(dir.file("s.json", R"({"app": {"developmentBuild": true},
                                    "errorReport": {"primary": "http://127.0.0.1:1"},
                                    "ads": {"network": {"loadSeconds": 0.5}}})")
                 .string());
  EXPECT_TRUE(s.getBool("app.developmentBuild"));
  EXPECT_EQ(s.getString("errorReport.primary"), "http://127.0.0.1:1");
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.loadSeconds"), 0.5);
  // The file has an ads.network object but no fill in it, so the declared default must survive its
  // neighbour being overridden.
  EXPECT_DOUBLE_EQ(s.getNumber("ads.network.fill"), 1.0);
  // Set after the file was loaded and with no reload, so the variable has to be looked up when the
  // value is read.
  setenv("HIJAIYAH_ERROR_PRIMARY", "http://127.0.0.1:2", 1);
  EXPECT_EQ(s.getString("errorReport.primary"), "http://127.0.0.1:2");
}

TEST_F(AppSettingsTest, TheApplicationIsWhoTheSettingsSay) {
  Settings& s = Settings::global();
  AppStartup::configureApplication();
  EXPECT_EQ(engine::Application::identifier(), "org.hijaiyah.app");
  EXPECT_EQ(engine::Application::version(), "1.0.0");
  // No platform has been set at this point, and the host's own is used.
  EXPECT_EQ(engine::Application::platform(), engine::Application::hostPlatform());

  s.set("app.identifier", "org.example.letters");
  s.set("app.platform", "iphone");
  s.set("app.deviceModel", "iPhone15,2");
  s.set("app.developmentBuild", true);
  AppStartup::configureApplication();
  EXPECT_EQ(engine::Application::identifier(), "org.example.letters");
  EXPECT_EQ(engine::Application::platform(), engine::Platform::IPhone);
  EXPECT_EQ(engine::Application::deviceModel(), "iPhone15,2");
  EXPECT_TRUE(engine::Application::isDevelopmentBuild());

  // The capture has to exist before configureApplication() runs, since the warning is logged
  // during that call.
  testing_support::LogCapture log;
  s.set("app.platform", "toaster");
  AppStartup::configureApplication();
  EXPECT_TRUE(log.contains(std::string("setting \"app.platform\": unknown platform \"toaster\"; "
                                       "using ") +
                           engine::platformName(engine::Application::hostPlatform())));
  // An unknown name does not keep the iPhone configured above; it falls back to the host.
  EXPECT_EQ(engine::Application::platform(), engine::Application::hostPlatform());
}

}  // namespace
