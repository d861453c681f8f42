/*
 * Advances a 64-bit state by a fixed step and mixes it into each output, so equal seeds give equal
 * sequences.
 */
#include "platform/foundation/Random.h"

namespace plat::ns {

Random::Random(std::uint64_t seed) : state_(seed) {}

void Random::seed(std::uint64_t seed) {
  state_ = seed;
}

// splitmix64: small, fast and good enough for animation timings.
std::uint32_t Random::next32() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

double Random::fraction31() {
  // The largest masked value, 2147483647, divides exactly in a double, so rounding cannot reach 1.
  return static_cast<double>(next32() & 0x7FFFFFFFu) / 2147483648.0;
}

Random& Random::shared() {
  static Random instance;
  return instance;
}

}  // namespace plat::ns
