#pragma once

#include <string>

namespace adsdk {

// What the opening and closed events carry: nothing beyond their sender.
struct AdEventArgs {};

struct AdFailedToLoadEventArgs {
  std::string message;
};

// What initialisation reports to its callback.
struct InitializationStatus {
  bool ready = true;
  std::string description;
};

}  // namespace adsdk
