#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& generator() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}
}  // namespace

int Random::range(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(generator());
}

void Random::setSeed(uint64_t seed) { generator().seed(seed); }

}  // namespace engine
