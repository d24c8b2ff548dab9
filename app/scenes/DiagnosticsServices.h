#pragma once

namespace engine {
class Scene;
}  // namespace engine

// The app-wide services that must live from the first frame: the error log
// collector and the web request handler with its loading indicator. A scene
// that builds them again gets copies that remove themselves.
class DiagnosticsServices {
 public:
  static void build(engine::Scene& scene);

  // The indicator: a spinning ring on a light disc in the middle of the
  // screen, above every other canvas, taking no taps.
  static constexpr int kIndicatorSortingOrder = 1000;
  static constexpr float kIndicatorSize = 180;
};
