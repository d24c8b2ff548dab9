#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "tween/TweenState.h"

namespace tween {

// A tween of one value (float, Vec2 or Vec3) read and written through a getter
// and a setter. With SHORTEST_ANGLES the value is a set of angles in degrees and
// each turns the shorter way round (at most 180 degrees); the end value is still
// written as given.
template <class V>
class ValueTween : public TweenState {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;

  ValueTween(const engine::Object& target, Getter get, Setter set, V end, float duration,
             bool shortestAngles = false)
      : TweenState(target, duration),
        get_(std::move(get)),
        set_(std::move(set)),
        end_(end),
        shortestAngles_(shortestAngles) {}

 protected:
  void begin() override;
  void apply(float progress) override { set_(engine::lerp(start_, to_, evaluate(ease(), progress))); }
  void finish() override { set_(end_); }

 private:
  Getter get_;
  Setter set_;
  V start_{};
  V end_;
  V to_{};  // the end as reached from the start: END, or END turned the short way
  bool shortestAngles_;
};

extern template class ValueTween<float>;
extern template class ValueTween<engine::Vec2>;
extern template class ValueTween<engine::Vec3>;

}  // namespace tween
