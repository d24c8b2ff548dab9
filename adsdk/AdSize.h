#pragma once

namespace adsdk {

// A banner's size in the UI's reference units.
struct AdSize {
  int width;
  int height;

  static constexpr AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

}  // namespace adsdk
