#pragma once

#include <string>

// The ad network's own test units, which development builds on Android
// request in place of the app's units.
class TestAdUnitIds {
 public:
  static inline const std::string bannerAdAndroid = "ca-app-pub-3940256099942544/6300978111";
  static inline const std::string interstitialAdAndroid = "ca-app-pub-3940256099942544/1033173712";
};
