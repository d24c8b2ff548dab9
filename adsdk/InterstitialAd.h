#pragma once

#include <memory>
#include <string>

#include "adsdk/AdEvent.h"
#include "adsdk/AdEventArgs.h"
#include "adsdk/AdRequest.h"

namespace adsdk {

// One full-screen advert for one ad unit. Its operations belong to the main
// thread; its events arrive on the network's thread. Once destroyed (or
// deleted, which destroys it) none of its listeners runs again.
//
//   state     how it gets there                      isLoaded()
//   idle      created                                false
//   loading   loadAd()                               false
//   loaded    the network filled the request         true
//   failed    no advert: onAdFailedToLoad(message)   false
//   showing   show() while loaded: onAdOpening       true
//   closed    the child (its close button, the back  false (an advert is shown once)
//             key) or the timer closed it: onAdClosed
//   destroyed destroy(); its view goes at once, or   false
//             within the frame from one of its events
class InterstitialAd {
 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  const std::string& adUnitId() const;
  // Asks the network for an advert; refused while one is on screen.
  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  // Puts a loaded advert on screen, unless another interstitial is there.
  void show();
  bool isShowing() const;
  void destroy();

  AdEvent<const InterstitialAd&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
  AdEvent<const InterstitialAd&, const AdEventArgs&> onAdOpening;
  AdEvent<const InterstitialAd&, const AdEventArgs&> onAdClosed;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace adsdk
