#pragma once

#include <cstdint>
#include <memory>

namespace plat::ns {

// The process' source of random numbers. Seedable so that tests and benchmarks
// see the same sequence on every run; the application seeds it from the clock.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull);

  void seed(std::uint64_t seed);

  // A uniform 32-bit value.
  std::uint32_t next32();

  // A fraction in [0, 1) from 31 random bits: a 32-bit value with its top bit
  // cleared, divided by 2^31. Never 1, so a range [a, b) never yields b.
  double fraction31();

  // The shared source everything draws from unless it is handed another one.
  static Random& shared();

 private:
  std::uint64_t state_;
};

}  // namespace plat::ns
