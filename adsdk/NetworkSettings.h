#pragma once

#include <string>

namespace adsdk {

// How the simulated network behaves, from the "ads.network" settings.
struct NetworkSettings {
  double fill = 1.0;            // share of requests that get an advert, 0..1
  double loadSeconds = 1.0;     // from a load request to its answer
  std::string failMessage;      // the answer to a request without an advert
  double autoCloseSeconds = 0;  // a shown interstitial closes by itself; 0: only by a tap

  // The message of a request without an advert.
  std::string noFillMessage() const;

  // Puts the "ads.network" keys into the global settings' registry; a program
  // does this before it reads a settings file. Doing it again does nothing.
  static void declare();
  // Reads the global settings (declaring the keys first); a value out of range
  // is reported as an error naming its key and replaced by the default.
  static NetworkSettings fromSettings();
};

}  // namespace adsdk
