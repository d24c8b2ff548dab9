#pragma once

#include <functional>

#include "adsdk/AdEventArgs.h"

namespace adsdk {

// The SDK's entry point. Initialisation must be asked for before any advert
// loads; it may be asked for again (each call reads the "ads.network" settings
// anew). The callback runs later, on the network's thread.
class MobileAds {
 public:
  using InitCallback = std::function<void(const InitializationStatus&)>;

  static void initialize(InitCallback onComplete);
  static bool isInitialized();
};

}  // namespace adsdk
