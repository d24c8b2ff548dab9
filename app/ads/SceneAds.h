#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine
class AdInitializer;
class MyBannerAd;
class MyInterstitialAd;

// What scene builders add for adverts, with the app's ad units from the
// settings "ads.interstitial.*" and "ads.banner.*".
class SceneAds {
 public:
  // The ad service's start-up, a root of its own: in the scene that opens
  // first, built before the scene's other roots so that it wakes first.
  static AdInitializer& addInitializer(engine::Scene& scene);
  // A lesson's interstitial wrapper, which its controller finds at start.
  static MyInterstitialAd& addInterstitial(engine::Node& root);
  // The banner at the top: the scene keeps the 320 x 50 strip there free of buttons.
  static MyBannerAd& addBanner(engine::Node& root);
};
