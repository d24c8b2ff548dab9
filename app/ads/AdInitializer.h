#pragma once

#include "adsdk/MobileAds.h"
#include "engine/core/Component.h"

// Starts the ad service when its scene wakes up, and records for the whole app
// that it did: the advert wrappers do nothing until then. Every instance asks
// again (the service accepts that); the flag is never cleared.
class AdInitializer : public engine::ComponentOf<AdInitializer> {
 public:
  static bool IsInited();

  void awake() override;

  // Tests: back to a process in which the service was never started.
  static void resetForTests();

 private:
  // One callback for every request, made on first use; it ignores the status.
  static const adsdk::MobileAds::InitCallback& initComplete();

  static inline bool isInited = false;
};
