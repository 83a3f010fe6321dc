/*
 * Checks that toSingle narrows a double to the nearest float and gives a finite number even for
 * infinities and NaN.
 */
#include "oil/single.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace belko;

TEST(ToSingle, RoundsOnceAndKeepsEveryStoredNumberFinite) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  struct Case {
    double value;
    float stored;
  };
  // 1e39 lies above the largest single, about 3.4e38, and is held there; 1e-50 is too small and
  // becomes 0.
  const Case cases[] = {
      {0.06 / 12, 0.005f},
      {1.0 / 3, 0x1.555556p-2f},  // nearest single, not a truncation
      {1e39, kLargest},
      {-1e39, -kLargest},
      {std::numeric_limits<double>::infinity(), kLargest},
      {-std::numeric_limits<double>::infinity(), -kLargest},
      {std::numeric_limits<double>::quiet_NaN(), 0.0f},
      {1e-50, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(toSingle(c.value), c.stored) << "value " << c.value;
}

}  // namespace
