/*
 * Registers the app's keys with the engine's process-wide settings in one call, then has the ad
 * layer add its own. Other code reads them by key text, as AppStartup does with "app.version", so
 * a key renamed here has to be renamed there as well.
 */
#include "app/shell/AppSettings.h"

#include "adsdk/NetworkSettings.h"
#include "engine/core/Settings.h"

void AppSettings::declare() {
  using Type = engine::Settings::Type;
  // Gives the bare flag at the end of a row a readable name; the three crypto rows pass it, right
  // after their environment variable.
  constexpr bool kSecret = true;
  engine::Settings::global().declare({
      {"app.identifier", Type::String, "org.hijaiyah.app"},
      {"app.version", Type::String, "1.0.0"},
      {"app.sound", Type::Bool, true},
      {"app.platform", Type::String, ""},
      {"app.developmentBuild", Type::Bool, false},
      {"app.deviceModel", Type::String, ""},
      {"app.dataDirectory", Type::String, "", "HIJAIYAH_DATA_DIR"},
      // The parents' choices (ParentChoices): the marks the reading lesson may use.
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
      {"crypto.passPhrase", Type::String, "", "HIJAIYAH_PASS_PHRASE", kSecret},
      {"crypto.saltText", Type::String, "", "HIJAIYAH_SALT_TEXT", kSecret},
      {"crypto.stringSalt", Type::String, "", "HIJAIYAH_STRING_SALT", kSecret},
  });
  adsdk::NetworkSettings::declare();
}
