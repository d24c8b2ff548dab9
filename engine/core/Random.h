#pragma once

#include <cstdint>

namespace engine {

// The engine's uniform random source, seeded from the OS unless a seed is set.
class Random {
 public:
  // A uniform integer in [a, b); a when b <= a.
  static int range(int a, int b);
  static void setSeed(uint64_t seed);
};

}  // namespace engine
