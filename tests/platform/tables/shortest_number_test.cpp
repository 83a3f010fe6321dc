#include "platform/tables/shortest_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ShortestFixed, WritesTheFewestDigitsWithoutAnExponent) {
  const std::vector<std::pair<double, std::string>> doubles = {
      {3014.65, "3014.65"}, {1000000, "1000000"},   {0.7, "0.7"},     {-0.0005, "-0.0005"}, {-0.0, "0"},
      {2.8e23, "280000000000000000000000"}, {1.5e-10, "0.00000000015"}, {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(platform::shortestFixed(value), text);
  EXPECT_EQ(platform::shortestFixed(584.93933f), "584.93933");
  EXPECT_EQ(platform::shortestFixed(1e6f), "1000000");
  EXPECT_EQ(platform::shortestFixed(0.1f), "0.1");
}

TEST(ShortestFixed, EveryDoubleReadsBackAsItself) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<unsigned long long> bits;
  for (int k = 0; k < 20000; ++k) {
    const unsigned long long pattern = bits(random);
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = platform::shortestFixed(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    ASSERT_EQ(text.find_first_not_of("-.0123456789"), std::string::npos) << text;
  }
}

}  // namespace
