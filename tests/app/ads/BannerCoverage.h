#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adsdk/BannerView.h"
#include "engine/host/Player.h"
#include "support/core/LogCapture.h"

namespace app_ads_test {

// The buttons of PLAYER's screen that a banner at the top centre lands on, as
// the SDK names them when the strip appears over what is on screen now.
inline std::vector<std::string> buttonsUnderATopBanner(engine::Player& player) {
  const std::string prefix = "The test banner covers the button ";
  testing_support::LogCapture log;
  adsdk::BannerView banner("unit", adsdk::AdSize::banner(), adsdk::AdPosition::Top);
  banner.loadAd(adsdk::AdRequest::Builder().build());
  player.stepSeconds(1.1);
  EXPECT_TRUE(banner.isVisible()) << "the banner never showed, so nothing was checked";
  std::vector<std::string> covered;
  for (const auto& line : log.lines)
    if (line.message.rfind(prefix, 0) == 0)
      covered.push_back(line.message.substr(prefix.size(), line.message.find(';') - prefix.size()));
  return covered;
}

}  // namespace app_ads_test
