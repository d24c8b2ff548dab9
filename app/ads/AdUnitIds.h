#pragma once

#include <string>

// The one rule by which the advert wrappers pick the unit they request, from
// the platform and the development-build flag of engine::Application.
class AdUnitIds {
 public:
  // Android: the test unit in a development build, else the Android unit.
  // iPhone: the iPhone unit in every build. Anything else: "unexpected_platform".
  static std::string choose(const std::string& androidAdUnitId, const std::string& iOSAdUnitId,
                            const std::string& testAdUnitId);
};
