#pragma once

#include <cmath>
#include <limits>

namespace belko {

// Every BELKO number is an IEEE single. A formula is evaluated in double and
// rounded to single once, where its result is stored; this is that rounding.
//
// A result beyond the single range is stored as the largest single of its
// sign (the old machines' "machine infinity"), so no infinity is ever kept or
// shown. A result without a value (0/0) is stored as 0.
inline float toSingle(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (std::isnan(value)) return 0.0f;
  if (value > kLargest) return static_cast<float>(kLargest);
  if (value < -kLargest) return static_cast<float>(-kLargest);
  return static_cast<float>(value);
}

}  // namespace belko
