/*
 * Keeps one generator state for the whole process: InitState fills it from a seed, NextU32
 * advances it, and Value and both Range forms draw from NextU32, so results depend on the order of
 * calls across all users.
 */
#include "platform/math/Random.h"

namespace rw {

namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint32_t& z) {
  z += 0x9E3779B9u;
  uint32_t r = z;
  r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
  r = (r ^ (r >> 13)) * 0xC2B2AE35u;
  return r ^ (r >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
  for (auto& v : s) v = SplitMix(seed);
  // An all-zero state would stay zero and yield only zeros.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] changes; the XOR steps below use words already updated, so their order is
  // part of the sequence.
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  // An empty range draws no number, leaving the sequence where it was.
  if (max <= min) return min;
  uint32_t span = static_cast<uint32_t>(max - min);
  return min + static_cast<int>(NextU32() % span);
}

}  // namespace rw
