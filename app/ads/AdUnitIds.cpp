/*
 * Picks one of three given unit ids and returns it unchecked, so an empty id comes back empty; the
 * development flag matters only on Android.
 */
#include "app/ads/AdUnitIds.h"

#include "engine/core/Application.h"

std::string AdUnitIds::choose(const std::string& androidAdUnitId, const std::string& iOSAdUnitId,
                              const std::string& testAdUnitId) {
  switch (engine::Application::platform()) {
    case engine::Platform::Android:
      return engine::Application::isDevelopmentBuild() ? testAdUnitId : androidAdUnitId;
    case engine::Platform::IPhone: return iOSAdUnitId;
    default: return "unexpected_platform";
  }
}
