/*
 * Checks that shortestFixed writes a double or a float with the fewest digits that read back as
 * the same value, and without an exponent. Fixed examples pin exact texts, random numbers are
 * parsed back, and expectTheShortestDigits compares the digits with those of std::to_chars. The
 * generators start from fixed seeds, so a failing value comes up again on the next run.
 */
#include "platform/tables/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/any_numbers.h"

namespace {

TEST(ShortestFixed, WritesTheFewestDigitsWithoutAnExponent) {
  const std::vector<std::pair<double, std::string>> doubles = {
      {3014.65, "3014.65"}, {1000000, "1000000"},   {0.7, "0.7"},     {-0.0005, "-0.0005"}, {-0.0, "0"},
      {2.8e23, "280000000000000000000000"}, {1.5e-10, "0.00000000015"}, {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(platform::shortestFixed(value), text);
  // The f matters: a float needs only the digits that tell it from its neighbouring floats, so
  // 0.1f gives 0.1, where the same value widened to a double would need many more.
  EXPECT_EQ(platform::shortestFixed(584.93933f), "584.93933");
  EXPECT_EQ(platform::shortestFixed(1e6f), "1000000");
  EXPECT_EQ(platform::shortestFixed(0.1f), "0.1");
}

TEST(ShortestFixed, EveryDoubleReadsBackAsItself) {
  std::mt19937_64 random(7);
  for (int k = 0; k < 20000; ++k) {
    const double value = testing_support::anyNumbers(random).wide;
    if (!std::isfinite(value)) continue;
    const std::string text = platform::shortestFixed(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    ASSERT_EQ(text.find_first_not_of("-.0123456789"), std::string::npos) << text;
  }
}

// The significant digits of a text of digits, a point and a sign: without
// the sign, the point and the zeros at either end.
std::string significantDigits(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // For a text of zeros alone neither search finds a digit: this erase takes everything, and the
  // next, at npos + 1 = 0, leaves the empty string as it is.
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

// The digits are those of std::to_chars' shortest scientific form (the
// fewest that read back, the nearest of them), set down at their places:
// for random doubles and singles, and for whole numbers about the largest
// that a double and a single hold with every smaller one.
template <class Number>
void expectTheShortestDigits(Number value) {
  if (!std::isfinite(value) || value == 0) return;
  char scientific[64];
  const auto written = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
  const std::string_view form(scientific, static_cast<size_t>(written.ptr - scientific));
  const std::string text = platform::shortestFixed(value);
  // The form is cut at its 'e', since the exponent's digits would be counted too; 1e+06 and
  // 1000000 then both come down to 1.
  ASSERT_EQ(significantDigits(text), significantDigits(form.substr(0, form.find('e')))) << text << " " << form;
  Number back = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), back);
  ASSERT_TRUE(parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size()) << text;
  ASSERT_EQ(back, value) << text;
  ASSERT_EQ(text.find_first_not_of("-.0123456789"), std::string::npos) << text;
  ASSERT_FALSE(text.ends_with('.')) << text;
  // Closing zeros are superfluous only after a point; in 1000000 they hold the places.
  if (text.find('.') != std::string::npos) {
    ASSERT_FALSE(text.ends_with('0')) << text;
  }
}

TEST(ShortestFixed, HasTheDigitsOfTheShortestScientificForm) {
  std::mt19937_64 random(11);
  for (int k = 0; k < 20000; ++k) {
    const auto [pattern, wide, narrow] = testing_support::anyNumbers(random);
    expectTheShortestDigits(wide);
    expectTheShortestDigits(narrow);
    // Numbers of a table's sizes, and whole ones.
    expectTheShortestDigits(static_cast<double>(pattern % 100000000) / 100);
    expectTheShortestDigits(static_cast<float>(pattern % 10000000) / 1000);
    // Of a 64-bit pattern this keeps 53 bits, as many as a double holds exactly, and the shift by
    // 40 below keeps 24 for a float. The unshifted pattern and the shift by 20 can be rounded by
    // the cast.
    expectTheShortestDigits(static_cast<double>(pattern >> 11));
    expectTheShortestDigits(static_cast<double>(pattern));
    expectTheShortestDigits(static_cast<float>(pattern >> 40));
    expectTheShortestDigits(static_cast<float>(pattern >> 20));
  }
  // From 2^53 = 9007199254740992 on, doubles lie 2 or more apart, so fewer digits than the whole
  // number has may do. 1e23 itself lies between two doubles and must still come out as a 1 and 23
  // zeros.
  for (double edge : {9007199254740991.0, 9007199254740992.0, 9007199254740994.0, 9007199254740996.0,
                      18014398509481984.0, 1e16, 1e17, 123456789012345680.0, 1e22, 1e23}) {
    expectTheShortestDigits(edge);
    expectTheShortestDigits(-edge);
  }
  for (float edge : {16777215.0f, 16777216.0f, 16777218.0f, 33554432.0f, 33554436.0f, 1e7f, 1e8f, 1e10f, 1.1e10f,
                     123456792.0f}) {
    expectTheShortestDigits(edge);
    expectTheShortestDigits(-edge);
  }
  // 16777217 is 2^24 + 1, which a double holds and a float does not.
  EXPECT_EQ(platform::shortestFixed(16777217.0), "16777217");
  EXPECT_EQ(platform::shortestFixed(1.1e10f), "11000000000");
  EXPECT_EQ(platform::shortestFixed(-42.0f), "-42");
  EXPECT_EQ(platform::shortestFixed(1e23), "100000000000000000000000");
}

}  // namespace
