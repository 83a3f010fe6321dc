#include "gas/zfactor.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(TarvoZFactor, PseudoCriticalPropertiesOfGravityPointSeven) {
  EXPECT_NEAR(pseudoCriticalTemperature(0.7), 390.85408, 1e-9);
  EXPECT_NEAR(pseudoCriticalPressure(0.7), 668.8122, 1e-9);
  EXPECT_NEAR(reducedTemperature(200, 0.7), 1.68861, 5e-6);
  EXPECT_NEAR(reducedPressure(100, 0.7), 0.149519, 5e-7);
}

TEST(TarvoZFactor, GravityPointSevenAtTwoHundredDegreesGivesTheWorkedZValues) {
  const double tpr = reducedTemperature(200, 0.7);
  const std::pair<double, double> cases[] = {
      {0.149519, 1.0}, {0.747594, 0.950300}, {1.495188, 0.904340}, {2.990376, 0.838401}, {5.980752, 0.880179},
  };
  for (const auto& [ppr, expected] : cases) {
    const auto z = gopalZ(ppr, tpr);
    ASSERT_TRUE(z.has_value()) << "Ppr " << ppr;
    EXPECT_NEAR(*z, expected, 5e-7) << "Ppr " << ppr;
  }
}

// Each bound belongs to the range below it (0.2 and 1.05 to the range
// above). The expected Z is worked from that range's own line, and the
// neighbouring range's line would give a different value.
struct BoundCase {
  double ppr, tpr;
  double a, b, c, d;  // the line of the range the bound belongs to
  const char* range;
};

TEST(TarvoZFactor, EachBoundUsesTheRangeItClosesOrOpens) {
  const BoundCase cases[] = {
      {0.2, 1.5, 0.1391, -0.2988, 0.0007, 0.9969, "Ppr 0.2 in P1"},
      {1.2, 1.5, 0.1391, -0.2988, 0.0007, 0.9969, "Ppr 1.2 in P1"},
      {2.8, 1.5, 0.0984, -0.2053, 0.0621, 0.858, "Ppr 2.8 in P2"},
      {5.4, 1.5, -0.0284, 0.0625, 0.4714, -0.0011, "Ppr 5.4 in P3"},
      {1.0, 1.05, 1.6643, -2.2114, -0.3647, 1.4385, "Tpr 1.05 in T1"},
      {1.0, 1.2, 1.6643, -2.2114, -0.3647, 1.4385, "Tpr 1.2 in T1"},
      {1.0, 1.4, 0.5222, -0.8511, -0.0364, 1.049, "Tpr 1.4 in T2"},
      {1.0, 2.0, 0.1391, -0.2988, 0.0007, 0.9969, "Tpr 2.0 in T3"},
      {1.0, 3.0, 0.0295, -0.0825, 0.0009, 0.9967, "Tpr 3.0 in T4"},
      {4.0, 2.5, 0.0041, 0.00391, 0.0607, 0.7927, "P3/T4 with b = 0.00391"},
  };
  for (const BoundCase& c : cases) {
    const auto z = gopalZ(c.ppr, c.tpr);
    ASSERT_TRUE(z.has_value()) << c.range;
    EXPECT_DOUBLE_EQ(*z, c.ppr * (c.a * c.tpr + c.b) + c.c * c.tpr + c.d) << c.range;
  }
}

// One reading inside each of the twelve rectangles of Gopal's straight
// lines, Z = Ppr (A Tpr + B) + C Tpr + D, worked by hand from the published
// A, B, C and D of that rectangle: a wrong digit in any coefficient moves Z
// by at least 1e-5 x 0.7.
struct RectangleCase {
  const char* rectangle;
  double ppr, tpr;
  double z;  // worked by hand
};

TEST(TarvoZFactor, EveryRectangleGivesTheZWorkedByHandFromItsPublishedLine) {
  const RectangleCase cases[] = {
      // 0.7 (1.6643 x 1.1 - 2.2114) - 0.3647 x 1.1 + 1.4385 = 0.7 x -0.38067 - 0.40117 + 1.4385
      {"Ppr 0.2-1.2, Tpr 1.05-1.2", 0.7, 1.1, 0.770861},
      // 0.7 (0.5222 x 1.3 - 0.8511) - 0.0364 x 1.3 + 1.049 = 0.7 x -0.17224 - 0.04732 + 1.049
      {"Ppr 0.2-1.2, Tpr 1.2-1.4", 0.7, 1.3, 0.881112},
      // 0.7 (0.1391 x 1.7 - 0.2988) + 0.0007 x 1.7 + 0.9969 = 0.7 x -0.06233 + 0.00119 + 0.9969
      {"Ppr 0.2-1.2, Tpr 1.4-2.0", 0.7, 1.7, 0.954459},
      // 0.7 (0.0295 x 2.5 - 0.0825) + 0.0009 x 2.5 + 0.9967 = 0.7 x -0.00875 + 0.00225 + 0.9967
      {"Ppr 0.2-1.2, Tpr 2.0-3.0", 0.7, 2.5, 0.992825},
      // 2 (-1.357 x 1.1 + 1.4942) + 4.6315 x 1.1 - 4.7009 = 2 x 0.0015 + 5.09465 - 4.7009
      {"Ppr 1.2-2.8, Tpr 1.05-1.2", 2.0, 1.1, 0.39675},
      // 2 (0.1717 x 1.3 - 0.3232) + 0.5869 x 1.3 + 0.1229 = 2 x -0.09999 + 0.76297 + 0.1229
      {"Ppr 1.2-2.8, Tpr 1.2-1.4", 2.0, 1.3, 0.68589},
      // 2 (0.0984 x 1.7 - 0.2053) + 0.0621 x 1.7 + 0.858 = 2 x -0.03802 + 0.10557 + 0.858
      {"Ppr 1.2-2.8, Tpr 1.4-2.0", 2.0, 1.7, 0.88753},
      // 2 (0.0211 x 2.5 - 0.0527) + 0.0127 x 2.5 + 0.9549 = 2 x 0.00005 + 0.03175 + 0.9549
      {"Ppr 1.2-2.8, Tpr 2.0-3.0", 2.0, 2.5, 0.98675},
      // 4 (-0.3278 x 1.1 + 0.4752) + 1.8223 x 1.1 - 1.9036 = 4 x 0.11462 + 2.00453 - 1.9036
      {"Ppr 2.8-5.4, Tpr 1.05-1.2", 4.0, 1.1, 0.55941},
      // 4 (-0.2521 x 1.3 + 0.3871) + 1.6087 x 1.3 - 1.6635 = 4 x 0.05937 + 2.09131 - 1.6635
      {"Ppr 2.8-5.4, Tpr 1.2-1.4", 4.0, 1.3, 0.66529},
      // 4 (-0.0284 x 1.7 + 0.0625) + 0.4714 x 1.7 - 0.0011 = 4 x 0.01422 + 0.80138 - 0.0011
      {"Ppr 2.8-5.4, Tpr 1.4-2.0", 4.0, 1.7, 0.85716},
      // 4 (0.0041 x 2.5 + 0.00391) + 0.0607 x 2.5 + 0.7927 = 4 x 0.01416 + 0.15175 + 0.7927
      {"Ppr 2.8-5.4, Tpr 2.0-3.0", 4.0, 2.5, 1.00109},
  };
  for (const RectangleCase& c : cases) {
    const auto z = gopalZ(c.ppr, c.tpr);
    ASSERT_TRUE(z.has_value()) << c.rectangle;
    EXPECT_NEAR(*z, c.z, 1e-12) << c.rectangle << ": Ppr " << c.ppr << ", Tpr " << c.tpr;
  }
}

TEST(TarvoZFactor, HighPressureEquationHasNoUpperLimit) {
  const double tpr = 1.5;
  const double expected = 20 * std::pow(3.66 * 1.5 + 0.711, -1.4667) - 1.637 / (0.319 * 1.5 + 0.522) + 2.071;
  EXPECT_NEAR(*gopalZ(20, tpr), expected, 1e-12);
  EXPECT_NEAR(expected, 1.8112, 1e-4);  // by hand: 20 x 6.201^-1.4667 - 1.637 / 1.0005 + 2.071
}

TEST(TarvoZFactor, NoValueOutsideTheTemperatureRangeFromReducedPressurePointTwo) {
  const std::pair<double, double> noValue[] = {{0.2, 1.04}, {1.0, 3.01}, {3.0, 0.5}, {6.0, 1.0}, {6.0, 3.5}};
  for (const auto& [ppr, tpr] : noValue) EXPECT_FALSE(gopalZ(ppr, tpr).has_value()) << ppr << ", " << tpr;
  const std::pair<double, double> belowPointTwo[] = {{0.19, 0.9}, {0.0, 5.0}, {-1.0, 1.5}};
  for (const auto& [ppr, tpr] : belowPointTwo) EXPECT_EQ(gopalZ(ppr, tpr), 1.0) << ppr << ", " << tpr;
}

}  // namespace
}  // namespace tarvo
