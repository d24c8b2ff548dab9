/*
 * Reads the "ads.network" settings into a value the network keeps. fromSettings() declares the
 * keys with their defaults first, then reads each one; a number out of range is logged and
 * replaced by its default.
 */
#include "adsdk/NetworkSettings.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace adsdk {

namespace {

// A stream prints 0.5 as 0.5, where std::to_string would give 0.500000.
std::string shown(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The setting KEY if it lies in [low, high], else the fallback with an error line.
double numberIn(const char* key, double low, double high, double fallback, const char* range) {
  const double value = engine::Settings::global().getNumber(key);
  // The bounds themselves are accepted; a fill of 1.5 fails the test, is reported and gives way to
  // the default.
  if (std::isfinite(value) && value >= low && value <= high) return value;
  engine::Log::error(std::string("setting \"") + key + "\" must be " + range + ", not " +
                     shown(value) + "; using " + shown(fallback));
  return fallback;
}

}  // namespace

std::string NetworkSettings::noFillMessage() const {
  return failMessage.empty() ? "No fill." : failMessage;
}

void NetworkSettings::declare() {
  using Type = engine::Settings::Type;
  const NetworkSettings defaults;
  engine::Settings::global().declare({
      {"ads.network.fill", Type::Number, defaults.fill},
      {"ads.network.loadSeconds", Type::Number, defaults.loadSeconds},
      {"ads.network.failMessage", Type::String, defaults.failMessage},
      {"ads.network.autoCloseSeconds", Type::Number, defaults.autoCloseSeconds},
  });
}

NetworkSettings NetworkSettings::fromSettings() {
  declare();
  const NetworkSettings defaults;
  // Comes to 86400 seconds, the limit the range texts below spell out, so they change together.
  const double forever = 24 * 60 * 60;
  NetworkSettings settings;
  settings.fill = numberIn("ads.network.fill", 0, 1, defaults.fill, "between 0 and 1");
  settings.loadSeconds = numberIn("ads.network.loadSeconds", 0, forever, defaults.loadSeconds,
                                  "between 0 and 86400 seconds");
  settings.autoCloseSeconds = numberIn("ads.network.autoCloseSeconds", 0, forever,
                                       defaults.autoCloseSeconds, "between 0 and 86400 seconds");
  // Taken as it is: an empty text is allowed, since noFillMessage() then answers "No fill."
  settings.failMessage = engine::Settings::global().getString("ads.network.failMessage");
  return settings;
}

}  // namespace adsdk
