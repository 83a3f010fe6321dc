/*
 * Checks that a 30 ms sleep reads as at least 30 and under 5000 milliseconds, and that a thousand
 * readings in a row never step back.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

TEST(Clock, MillisecondsGoOnAndNeverBack) {
  const long start = millisecondsNow();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const long later = millisecondsNow();
  EXPECT_GE(later - start, 30);
  EXPECT_LT(later - start, 5000);
  long last = later;
  for (int k = 0; k < 1000; ++k) {
    const long now = millisecondsNow();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace platform
