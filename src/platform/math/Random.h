#pragma once
#include <cstdint>

namespace rw {

// Seeded process-wide random source (xoshiro128**) so runs can be reproduced.
class Random {
 public:
  /// Same seed, same sequence (the --seed option).
  static void InitState(uint32_t seed);
  // [min, max], both ends included.
  static float Range(float min, float max);
  // [min, max), like the usual engine's integer range; returns min when max <= min.
  static int Range(int min, int max);
  // [0, 1].
  static float Value();
  static uint32_t NextU32();
};

}  // namespace rw
