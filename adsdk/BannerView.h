#pragma once

#include <memory>
#include <string>

#include "adsdk/AdEvent.h"
#include "adsdk/AdEventArgs.h"
#include "adsdk/AdRequest.h"
#include "adsdk/AdSize.h"

namespace adsdk {

// A banner for one ad unit: a strip of its size at the top or bottom edge of
// the screen, shown as soon as its advert has loaded. Operations belong to the
// main thread; the failure event arrives on the network's thread. Once
// destroyed (or deleted) its strip is gone and its listener never runs again.
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  const std::string& adUnitId() const;
  AdSize size() const;
  AdPosition position() const;

  void loadAd(const AdRequest& request);
  // Hides the strip at once; show() brings a loaded one back.
  void hide();
  void show();
  bool isLoaded() const;
  // The strip is on screen.
  bool isVisible() const;
  void destroy();

  AdEvent<const BannerView&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace adsdk
