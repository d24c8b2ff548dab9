#include "engine/core/Random.h"

#include <limits>
#include <random>

namespace engine {

namespace {
std::mt19937_64& generator() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}
}  // namespace

// The standard's distributions are each library's own, so the same seed drew
// other letters in the browser build (libc++) than natively (libstdc++); the
// generator itself is the same everywhere, and so is this: the draw modulo the
// span, after rejecting the few draws above its last whole multiple.
int Random::range(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  const uint64_t all = std::numeric_limits<uint64_t>::max();
  const uint64_t limit = all - (all % span + 1) % span;  // draws up to here cover every value alike
  uint64_t draw = generator()();
  while (draw > limit) draw = generator()();
  return static_cast<int>(a + static_cast<int64_t>(draw % span));
}

void Random::setSeed(uint64_t seed) { generator().seed(seed); }

}  // namespace engine
