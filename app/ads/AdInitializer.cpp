#include "app/ads/AdInitializer.h"

#include "adsdk/AdNetwork.h"

bool AdInitializer::IsInited() { return isInited; }

void AdInitializer::awake() {
  adsdk::MobileAds::initialize(initComplete());
  // At once: the service takes loads as soon as it has been asked to start.
  isInited = true;
}

const adsdk::MobileAds::InitCallback& AdInitializer::initComplete() {
  static const adsdk::MobileAds::InitCallback callback = [](const adsdk::InitializationStatus&) {};
  return callback;
}

void AdInitializer::resetForTests() {
  isInited = false;
  adsdk::AdNetwork::instance().reset();
}
