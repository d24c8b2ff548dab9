/*
 * Splits start-up around the loading of the settings. prepare reads no setting: it works from the
 * environment and the build alone. afterSettings then uses the loaded values, while runGuarded
 * stands apart and wraps a whole program.
 */
#include "app/shell/AppStartup.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "app/parents/ParentChoices.h"
#include "app/shell/AppSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

void AppStartup::prepare() {
  AppSettings::declare();
  engine::DataFolder::setAppName("hijaiyah");
  // An empty HIJAIYAH_ASSETS counts as unset. The else branch below belongs to this if and exists
  // only in builds that define HIJAIYAH_BUILD_ASSETS; in others the engine's own choice of folder
  // stands.
  if (const char* assets = std::getenv("HIJAIYAH_ASSETS"); assets && *assets)
    engine::Assets::setDirectory(assets);
#ifdef HIJAIYAH_BUILD_ASSETS
  else if (engine::Assets::platformDirectory().empty())
    engine::Assets::setDirectory(HIJAIYAH_BUILD_ASSETS);
#endif
}

void AppStartup::configureApplication() {
  const engine::Settings& settings = engine::Settings::global();
  engine::Application::Info info;
  info.identifier = settings.getString("app.identifier");
  info.version = settings.getString("app.version");
  info.developmentBuild = settings.getBool("app.developmentBuild");
  if (settings.isConfigured("app.deviceModel"))
    info.deviceModel = settings.getString("app.deviceModel");
  // The order of the two tests matters: parsePlatform runs only for a configured key, so leaving
  // the key out gives no warning.
  if (settings.isConfigured("app.platform") &&
      !engine::parsePlatform(settings.getString("app.platform"), info.platform))
    engine::Log::warning("setting \"app.platform\": unknown platform \"" +
                         settings.getString("app.platform") + "\"; using " +
                         engine::platformName(info.platform));
  engine::Application::configure(std::move(info));
}

int AppStartup::runGuarded(int (*program)(int, char**), int argc, char** argv) {
  try {
    return program(argc, argv);
  } catch (const std::exception& e) {
    engine::Log::exception(std::string("hijaiyah stopped: ") + e.what(), "main");
  } catch (...) {
    engine::Log::exception("hijaiyah stopped: an exception that is not a std::exception", "main");
  }
  // Reached only through the two handlers; a program that returns normally passes its own status
  // on above.
  return 1;
}

void AppStartup::afterSettings() {
  ParentChoices::applySaved();
  configureApplication();
}
