#include "tween/ValueTween.h"

namespace tween {

namespace {

// The angle that END becomes when reached from START by the shorter way.
float shortestTurn(float start, float end) {
  float delta = engine::wrapDegrees(end - start);
  if (delta > 180) delta -= 360;
  return start + delta;
}
engine::Vec2 shortestTurn(engine::Vec2 start, engine::Vec2 end) {
  return {shortestTurn(start.x, end.x), shortestTurn(start.y, end.y)};
}
engine::Vec3 shortestTurn(engine::Vec3 start, engine::Vec3 end) {
  return {shortestTurn(start.x, end.x), shortestTurn(start.y, end.y), shortestTurn(start.z, end.z)};
}

}  // namespace

template <class V>
void ValueTween<V>::begin() {
  start_ = get_();
  to_ = shortestAngles_ ? shortestTurn(start_, end_) : end_;
}

template class ValueTween<float>;
template class ValueTween<engine::Vec2>;
template class ValueTween<engine::Vec3>;

}  // namespace tween
