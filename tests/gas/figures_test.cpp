/*
 * Checks the text of figures against the C library's own output. A short table of literal results
 * covers values that would round to a negative zero; the other tests compute their expected text
 * with snprintf at run time, so they demand agreement with the local printf rather than stored
 * output. A fixed list of edge values joined by a seeded random sweep feeds the test of single
 * conversions, and whole row patterns are then filled in and compared the same way.
 */
#include "gas/figures.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(TarvoFigures, NoNegativeZeroAtTheDecimalsShown) {
  struct Case {
    double value;
    int decimals;
    const char* shown;
  };
  // Exact halves go to the even neighbour: -0.5 becomes 0 and loses its sign, -2.5 becomes -2. The
  // double nearest 0.0005 lies slightly above it, so three decimals give 0.001. A null text means
  // the value must print as if it had not been passed through noNegativeZero.
  const Case cases[] = {
      {-0.0, 0, "0"},     {-1e-320, 0, "0"},   {-0.4, 0, "0"},        {-0.5, 0, "0"},   {-0.6, 0, "-1"},
      {-0.0004, 3, "0.000"}, {-0.0006, 3, "-0.001"}, {0.0005, 3, "0.001"}, {-2.5, 0, "-2"}, {-1e300, 0, nullptr},
  };
  for (const Case& c : cases) {
    const std::string shown = format("%.*f", c.decimals, noNegativeZero(c.value, c.decimals));
    if (c.shown) {
      EXPECT_EQ(shown, c.shown) << c.value;
    } else {
      EXPECT_EQ(shown, format("%.*f", c.decimals, c.value)) << "unchanged";
    }
  }
}

// printf's own text of the value in the conversion. A NaN is written as
// glibc writes it, "-nan" when its sign is set: the C library of MinGW
// writes "nan" for both, and the programs keep glibc's text everywhere.
std::string printed(const char* conversion, double value) {
  // The largest double has 309 digits before the point, so sign, point and three decimals still
  // fit.
  char text[512];
  if (std::isnan(value)) {
    int width = 0;
    // Takes the field width out of the pattern, 12 from "%12.0f". In a field of 3, "-nan" is
    // written whole, one character over.
    std::sscanf(conversion, "%%%d", &width);
    std::snprintf(text, sizeof text, "%*s", width, std::signbit(value) ? "-nan" : "nan");
    return text;
  }
  std::snprintf(text, sizeof text, conversion, value);
  return text;
}

// Values of every kind the rows can hold, and the edges of rounding.
std::vector<double> fixedPointValues() {
  // Near 2^52 a double loses its last half, and from 2^53 odd integers begin to drop out;
  // 1.8446744073709552e19 is 2^64, just past an unsigned 64-bit integer.
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.4999999999999999, 0.0005, 0.0015, 0.0025,
                                1.0005, 2.0625, 999.5, 9999.5, 99999.5, 1e11 + 0.5, 1e12, 999999999999.5,
                                4503599627370495.5, 4503599627370496.5, 9007199254740991.0, 9007199254740992.0,
                                9007199254740993.0, 1.8446744073709552e19, 1e20, 1e300, -1e300,
                                std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::nan(""), -std::nan("")};
  // The fixed seed makes a failure repeat on the same library.
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> exponent(-4, 16);
  std::uniform_int_distribution<long> whole(-2000000, 2000000);
  for (int k = 0; k < 100000; ++k) {
    const double value = std::pow(10.0, exponent(random));
    values.push_back(k % 2 ? value : -value);
    values.push_back(static_cast<double>(whole(random)) / 2);    // halves
    values.push_back(static_cast<double>(whole(random)) / 1000);  // thousandths, at the edge for %3.3f
    // 1/2000 is a tie at three decimals only on paper: the double's tiny error decides the
    // direction, unlike an exact tie such as 2.0625.
    values.push_back(static_cast<double>(whole(random)) / 2000);  // half thousandths
  }
  return values;
}

TEST(FixedPoint, EveryConversionOfTheTablesWritesWhatPrintfWrites) {
  struct Conversion {
    const char* pattern;
    int width;
    int decimals;
  };
  const Conversion conversions[] = {{"%12.0f", 12, 0}, {"%4.0f", 4, 0}, {"%5.0f", 5, 0}, {"%3.3f", 3, 3}};
  int mismatches = 0;
  for (const double value : fixedPointValues()) {
    for (const Conversion& conversion : conversions) {
      // The prefix shows that text already in the string is kept.
      std::string text = "before:";
      appendFixed(text, value, conversion.width, conversion.decimals);
      const std::string expected = "before:" + printed(conversion.pattern, value);
      // Counts each mismatch but describes only the first ten.
      if (text != expected && ++mismatches <= 10) {
        ADD_FAILURE() << conversion.pattern << " of " << std::hexfloat << value << "\n  expected " << expected
                      << "\n  actual   " << text;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FixedPoint, APatternIsFilledInAsSnprintfFillsIt) {
  const char* rowPatterns[] = {"          P/Z =     %4.0f          Cum. mcf =     %12.0f\n",
                               "               P/Z= %4.0f                  Cumulative mcf= %12.0f",
                               "%5.0f|%3.3f|%12.0f", "no conversion at all", ""};
  // Patterns with fewer conversions must ignore the surplus values, as printf does. Here -0.0 and
  // -0.4 keep their sign and print as "-0".
  const double pairs[][3] = {{2999.5, 1234567.5, 0.0005}, {-0.0, -0.4, 1e15}, {700, 1e300, -2.5}};
  for (const char* pattern : rowPatterns) {
    for (const auto& values : pairs) {
      std::string text;
      appendFormatted(text, pattern, {values[0], values[1], values[2]});
      char expected[1024];
      std::snprintf(expected, sizeof expected, pattern, values[0], values[1], values[2]);
      EXPECT_EQ(text, expected) << pattern;
    }
  }
}

}  // namespace
}  // namespace tarvo
