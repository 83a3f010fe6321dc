#pragma once

#include <cstdint>
#include <cstring>
#include <random>

namespace testing_support {

// A double and a single of any bits (subnormals, infinities and NaNs among
// them) from one draw of 64 random bits, which are given too.
struct AnyNumbers {
  std::uint64_t bits = 0;
  double wide = 0;
  float narrow = 0;
};

inline AnyNumbers anyNumbers(std::mt19937_64& random) {
  AnyNumbers numbers;
  numbers.bits = random();
  std::memcpy(&numbers.wide, &numbers.bits, sizeof numbers.wide);
  const auto low = static_cast<std::uint32_t>(numbers.bits >> 17);
  std::memcpy(&numbers.narrow, &low, sizeof numbers.narrow);
  return numbers;
}

}  // namespace testing_support
