/*
 * Checks Result and Status through two helpers: half() gives a value or a reason, and even() drops
 * the value but hands the reason on.
 */
#include "platform/base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
namespace {

Result<int> half(int number) {
  if (number % 2 != 0) return Failure{std::to_string(number) + " is odd"};
  return number / 2;
}

// The empty braces are success; a failure goes out with half()'s words, so even(3) says "3 is
// odd".
Status even(int number) {
  Result<int> halved = half(number);
  if (!halved) return halved.failure();
  return {};
}

TEST(Result, HoldsTheValueOrTheReason) {
  const Result<int> good = half(8);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 4);
  EXPECT_EQ(good.reason(), "");

  const Result<int> bad = half(7);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.reason(), "7 is odd");
}

TEST(Result, AReasonPassesOnThroughAStatus) {
  EXPECT_TRUE(even(10));
  const Status status = even(3);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.reason(), "3 is odd");
}

TEST(Result, HoldsAValueThatCannotBeCopied) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
  ASSERT_TRUE(owned);
  // The pointer has to be moved out, so owned cannot be const.
  std::unique_ptr<int> taken = std::move(*owned);
  EXPECT_EQ(*taken, 5);
}

}  // namespace
}  // namespace platform
