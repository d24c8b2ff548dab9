#pragma once

#include <functional>
#include <string>

#include "adsdk/AdSize.h"

namespace engine {
class Node;
}

namespace adsdk {

// What the simulated network shows: adverts that say plainly that they are
// test adverts, in colours that no screen of the app uses.
class TestAdViews {
 public:
  // Over the whole screen, taking every tap, with a large close button
  // ("closeBtn") at the top in the middle.
  static engine::Node& interstitial(engine::Node& overlay, const std::string& adUnitId,
                                    double autoCloseSeconds, std::function<void()> close);
  // A strip of SIZE reference units at the top or bottom edge, in the middle.
  static engine::Node& banner(engine::Node& overlay, AdSize size, AdPosition position);
};

}  // namespace adsdk
