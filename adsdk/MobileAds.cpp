/*
 * Forwards to the one network, which holds the initialized flag and posts the callback.
 */
#include "adsdk/MobileAds.h"

#include <utility>

#include "adsdk/AdNetwork.h"

namespace adsdk {

void MobileAds::initialize(InitCallback onComplete) {
  AdNetwork::instance().initialize(std::move(onComplete));
}

bool MobileAds::isInitialized() { return AdNetwork::instance().initialized(); }

}  // namespace adsdk
