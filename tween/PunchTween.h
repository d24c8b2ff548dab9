#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "tween/TweenState.h"

namespace tween {

// Springs a Vec3 from its start by PUNCH and back. The way is cut into
// n = max(2, floor(vibrato * duration)) legs lasting 1, 2, .. n parts of the
// duration: the first to start + punch, then alternately to start - punch *
// elasticity and start + punch with the strength falling by |punch| / n per leg,
// the last back to the start. Each leg eases out-quad; the tween's ease is unused.
class PunchTween : public TweenState {
 public:
  using Getter = std::function<engine::Vec3()>;
  using Setter = std::function<void(engine::Vec3)>;

  PunchTween(const engine::Object& target, Getter get, Setter set, engine::Vec3 punch,
             float duration, int vibrato, float elasticity);

  int legCount() const { return legs_; }

 protected:
  void begin() override { start_ = get_(); }
  void apply(float progress) override;
  void finish() override { set_(start_); }

 private:
  engine::Vec3 legEnd(int leg) const;

  Getter get_;
  Setter set_;
  engine::Vec3 punch_;
  float elasticity_;
  int legs_;
  engine::Vec3 start_{};
};

}  // namespace tween
