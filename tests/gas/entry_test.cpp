#include "gas/entry.h"

#include <gtest/gtest.h>

#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using gas_testing::ConsoleOnScreen;

const std::string kCountPrompt = "     Enter number of data points (max of 36) :";

// A study with its conditions typed, ready for its points.
GasWellStudy conditionsOf(PressureSource source, bool liquids, double depthFt, double formationTempF,
                          double pressureBase = 14.65) {
  GasWellStudy study;
  study.conditions = {source, liquids, depthFt, formationTempF, pressureBase};
  return study;
}

// One point typed into a fresh screen, with whatever is refused on the way.
struct TypedPoint : ConsoleOnScreen {
  TypedPoint(const GasWellStudy& conditions, const std::string& keys) : ConsoleOnScreen(keys), study(conditions) {
    study.points.count = 1;
    readPressurePoints(console, study);
  }
  const PressurePoint& point() const { return study.points.rows[0]; }
  GasWellStudy study;
};

TEST(TarvoEntry, PointCountIsTruncatedTowardZero) {
  const std::pair<const char*, int> cases[] = {{"3.9", 3}, {"2", 2}, {"36.7", 36}, {"  12 points", 12}};
  for (const auto& [line, expected] : cases) {
    ConsoleOnScreen screen(std::string(line) + "\n");
    GasWellStudy study;
    readPointCount(screen.console, study);
    EXPECT_EQ(study.points.count, expected) << "typed " << line;
    EXPECT_EQ(screen.row(1), "") << "nothing refused for " << line;
  }
}

TEST(TarvoEntry, PointCountOutsideTwoToThirtySixIsAskedAgain) {
  for (const char* line : {"40", "0", "1.9", "-2", "37", "abc", ""}) {
    ConsoleOnScreen screen(std::string(line) + "\n5\n");
    GasWellStudy study;
    readPointCount(screen.console, study);
    EXPECT_EQ(study.points.count, 5) << "typed " << line;
    EXPECT_EQ(screen.row(0), kCountPrompt + line);
    EXPECT_EQ(screen.row(1), "The number of points must be from 2 to 36.");
    EXPECT_EQ(screen.row(2), kCountPrompt + "5");
  }
}

TEST(TarvoEntry, HeaderPromptsStartOnRowFourAndKeepSixtyOneCharacters) {
  std::string umlauts;
  for (int k = 0; k < 70; ++k) umlauts += "\u00e4";
  std::string first61;
  for (int k = 0; k < 61; ++k) first61 += "\u00e4";
  ConsoleOnScreen screen(std::string(70, 'A') + "\n\n" + umlauts + "\nCADDO\nOK\n");
  GasWellStudy study;
  ASSERT_TRUE(readWellHeader(screen.console, study));
  EXPECT_EQ(study.header.operatorName, std::string(61, 'A'));
  EXPECT_EQ(study.header.wellName, "");
  EXPECT_EQ(study.header.location, first61);
  EXPECT_EQ(study.header.county, "CADDO");
  EXPECT_EQ(study.header.state, "OK");
  EXPECT_EQ(screen.row(3), "");
  EXPECT_EQ(screen.row(4), "     Enter operators name  :" + std::string(52, 'A'));
}

// "é" typed as e and a combining acute is one character: the 61st keeps its
// accent, and a mark never counts as a character of its own.
TEST(TarvoEntry, AHeaderTextCutAtSixtyOneCharactersKeepsTheMarksOfTheLast) {
  const std::string accented = "e\u0301";
  std::string typed, kept;
  for (int k = 0; k < 70; ++k) typed += accented;
  for (int k = 0; k < 61; ++k) kept += accented;
  ConsoleOnScreen screen(typed + "\n" + std::string(60, 'x') + accented + "yz\n\n\n\n");
  GasWellStudy study;
  ASSERT_TRUE(readWellHeader(screen.console, study));
  EXPECT_EQ(study.header.operatorName, kept);
  EXPECT_EQ(study.header.wellName, std::string(60, 'x') + accented);
}

// 日 and ｱ-like characters take two columns: a header holds as many
// columns as 61 ASCII characters, and a wide character that would pass the
// last of them is left out whole, with what follows it.
TEST(TarvoEntry, AHeaderTextKeepsSixtyOneColumnsAndNeverHalfAWideCharacter) {
  const std::string wide = "\u65e5";  // 日
  const std::string mark = "\u0301";  // a combining acute
  auto times = [](const std::string& text, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += text;
    return out;
  };
  struct Case {
    std::string typed, kept;
  };
  const Case cases[] = {
      {times(wide, 61), times(wide, 30)},                                    // 60 columns; the 31st would need 62
      {std::string(60, 'x') + wide, std::string(60, 'x')},                   // the wide one would take 61 and 62
      {std::string(59, 'x') + wide + "yz", std::string(59, 'x') + wide},     // 61 columns exactly
      {std::string(59, 'x') + wide + mark + "yz", std::string(59, 'x') + wide + mark},  // its mark stays
      {times(wide, 30) + "a" + wide, times(wide, 30) + "a"},
      {std::string("A") + times(wide, 30) + "bc", std::string("A") + times(wide, 30)},
  };
  for (const Case& c : cases) {
    ConsoleOnScreen screen(c.typed + "\n\n\n\n\n");
    GasWellStudy study;
    ASSERT_TRUE(readWellHeader(screen.console, study));
    EXPECT_EQ(study.header.operatorName, c.kept) << "typed " << c.typed;
    EXPECT_LE(platform::displayWidth(study.header.operatorName), 61) << "typed " << c.typed;
  }
}

TEST(TarvoEntry, EmptyOperatorNameClearsTheScreenAndEndsTheHeader) {
  ConsoleOnScreen screen("\n");
  GasWellStudy study;
  EXPECT_FALSE(readWellHeader(screen.console, study));
  EXPECT_EQ(screen.screen.screen(), std::string(25, '\n'));
  EXPECT_EQ(screen.screen.terminal.row(), 0);
  EXPECT_EQ(screen.screen.terminal.column(), 0);
}

TEST(TarvoEntry, WellstreamGravityWithLiquids) {
  // 141.5 / (50 + 131.5) = 0.779614; (0.65 + 4971 x 0.779614 / 20000) / (1 + 1123 / 20000)
  EXPECT_NEAR(wellstreamGravity(0.65, 50, 20000), 0.798914, 5e-7);
}

TEST(TarvoEntry, FormationPointTakesFourValuesAndItsGasGravity) {
  const TypedPoint typed(conditionsOf(PressureSource::Formation, false, 5000, 200), "2500\n70\n1000000\n0.7\n");
  const PressurePoint& point = typed.point();
  EXPECT_EQ(point.bottomHolePressure, 2500);
  EXPECT_EQ(point.tubingPressure, 0);
  EXPECT_EQ(point.averageTempF, 135);
  EXPECT_EQ(point.cumulativeMcf, 1000000);
  EXPECT_EQ(point.wellstreamGravity, 0.7);
  EXPECT_EQ(point.apiGravity, 0);
  EXPECT_EQ(point.gasFluidRatio, 0);
  const char* rows[] = {
      "",
      "Enter pressure (psig) at point No. 1         :2500",
      "Enter well head temp.(deg. F) at point No. 1 :70",
      "Enter production (mcf) at point No. 1        :1000000",
      "Enter specific gravity of gas at point No. 1 :0.7",
      "",
  };
  for (int r = 0; r < 6; ++r) EXPECT_EQ(typed.row(r), rows[r]);
}

TEST(TarvoEntry, TubingPointGetsItsFirstBottomHoleEstimate) {
  const TypedPoint typed(conditionsOf(PressureSource::Tubing, false, 5000, 150), "1000\n70\n1234567\n0.65\n");
  EXPECT_EQ(typed.point().tubingPressure, 1000);
  EXPECT_EQ(typed.point().bottomHolePressure, 0);
  // 1000 + 1000 x 0.65 x 5000 x 0.01878 / 150
  EXPECT_NEAR(typed.point().bottomHoleEstimate, 1406.9, 1e-9);
}

TEST(TarvoEntry, FormationAtZeroDegreesStartsTheColumnFromTheTubingPressure) {
  const TypedPoint typed(conditionsOf(PressureSource::Tubing, false, 5000, 0), "1000\n70\n1234567\n0.65\n");
  EXPECT_EQ(typed.point().bottomHoleEstimate, 1000);
  EXPECT_EQ(typed.row(5), "") << "nothing refused";
}

TEST(TarvoEntry, GasFluidRatioOfZeroOrLessIsAskedAgain) {
  const TypedPoint typed(conditionsOf(PressureSource::Tubing, true, 5000, 150),
                         "1000\n70\n1234567\n0.65\n50\n0\n-5\n20000\n");
  EXPECT_EQ(typed.row(5), "Enter API gravity of fluid at point No. 1    :50");
  EXPECT_EQ(typed.row(6), "Enter GFR (cu.ft./bbl.) at point No. 1       :0");
  EXPECT_EQ(typed.row(7), "The GFR must be above 0.");
  EXPECT_EQ(typed.row(8), "Enter GFR (cu.ft./bbl.) at point No. 1       :-5");
  EXPECT_EQ(typed.row(9), "The GFR must be above 0.");
  EXPECT_EQ(typed.row(10), "Enter GFR (cu.ft./bbl.) at point No. 1       :20000");
  EXPECT_EQ(typed.point().gasFluidRatio, 20000);
  EXPECT_NEAR(typed.point().wellstreamGravity, 0.798914, 5e-7);
}

TEST(TarvoEntry, PressureBelowZeroPsiaIsAskedAgain) {
  const TypedPoint typed(conditionsOf(PressureSource::Formation, false, 5000, 200, 14.65), "-20\n-14.65\n70\n0\n0.7\n");
  EXPECT_EQ(typed.row(1), "Enter pressure (psig) at point No. 1         :-20");
  EXPECT_EQ(typed.row(2), "That is below 0 psia (gauge plus pressure base).");
  EXPECT_EQ(typed.row(3), "Enter pressure (psig) at point No. 1         :-14.65");
  EXPECT_EQ(typed.point().bottomHolePressure, -14.65);
}

TEST(TarvoEntry, AbandonmentPressureIsMadeAbsoluteAndNotBelowZeroPsia) {
  ConsoleOnScreen screen("-15\n100\n");
  GasWellStudy study = conditionsOf(PressureSource::Formation, false, 5000, 200, 14.65);
  readAbandonmentPressure(screen.console, study);
  EXPECT_DOUBLE_EQ(study.request.abandonmentPsia, 114.65);
  EXPECT_EQ(screen.row(1), "Enter abandonment pressure (psig)            :-15");
  EXPECT_EQ(screen.row(2), "That is below 0 psia (gauge plus pressure base).");
  EXPECT_EQ(screen.row(3), "Enter abandonment pressure (psig)            :100");
}

TEST(TarvoEntry, NumberTooLargeForDoublePrecisionIsAskedAgain) {
  ConsoleOnScreen screen("1e999\n5000\n");
  GasWellStudy study;
  readDepth(screen.console, study);
  EXPECT_EQ(study.conditions.depthFt, 5000);
  EXPECT_EQ(screen.row(1), "That number is too large.");
  EXPECT_EQ(screen.row(2), "     Enter depth of production (feet)        :5000");
}

TEST(TarvoEntry, TubingColumnDeeperThanAHundredThousandFeetIsAskedAgain) {
  ConsoleOnScreen tubing("150000\n9000\n");
  GasWellStudy study = conditionsOf(PressureSource::Tubing, false, 0, 0);
  readDepth(tubing.console, study);
  EXPECT_EQ(study.conditions.depthFt, 9000);
  EXPECT_EQ(tubing.row(1), "The depth must be at most 100000 feet.");

  // With formation pressures the depth plays no part and is taken as typed.
  ConsoleOnScreen formation("150000\n");
  GasWellStudy formationStudy = conditionsOf(PressureSource::Formation, false, 0, 0);
  readDepth(formation.console, formationStudy);
  EXPECT_EQ(formationStudy.conditions.depthFt, 150000);
}

// A point whose Z would fall outside Gopal's equations, or whose figures
// overflow, is refused once its values are typed, and all of them are asked
// again.
struct RefusedPointCase {
  PressureSource source;
  bool liquids;
  const char* refusedValues;
  const char* reason;
  // Typed at the formation temperature's prompt when it comes again.
  const char* temperatureAgain = nullptr;
};

TEST(TarvoEntry, PointWithoutAZOrAFiniteResultIsTypedAgain) {
  const RefusedPointCase cases[] = {
      // Tpc(0.1) = 191.30884, so 200 F gives Tpr 660 / 191.30884 = 3.4499;
      // nothing has shown the temperature right, so it is asked again.
      {PressureSource::Formation, false, "1000\n70\n0\n0.1\n",
       "Point No. 1: reduced temp. 3.4499 at the formation, Z needs 1.05 to 3.0", "200\n"},
      // Column at (-350 + 200) / 2 = -75 F: 385 / Tpc(0.65) = 385 / 374.2253 = 1.0288.
      // The formation's 200 F suits gravity 0.65, so it is not asked again.
      {PressureSource::Tubing, false, "1000\n-350\n0\n0.65\n",
       "Point No. 1: reduced temp. 1.0288 in the gas column, Z needs 1.05 to 3.0"},
      // A vacuum of -14 psig at the head grows down the column to about
      // -15.51 psig, below 0 psia with the base of 14.65.
      {PressureSource::Tubing, false, "-14\n70\n0\n0.65\n",
       "Point No. 1: its bottom-hole pressure comes to below 0 psia."},
      // API -131.5 leaves the liquid gravity undefined.
      {PressureSource::Tubing, true, "1000\n70\n0\n0.65\n-131.5\n20000\n",
       "Point No. 1 gives no finite P/Z; check its values."},
      // Ppc(5) = 671.468 + 98.665 - 840.25 = -70.117: Ppr would be negative
      // and Z taken as 1.
      {PressureSource::Formation, false, "3000\n70\n0\n5\n",
       "Point No. 1: gravity 5 gives a pseudo-critical pressure not above 0."},
      // Tpc(-0.5) = 158.0513 - 166.2877 = -8.2364.
      {PressureSource::Formation, false, "3000\n70\n0\n-0.5\n",
       "Point No. 1: gravity -0.5 gives a pseudo-critical temperature not above 0."},
  };
  for (const RefusedPointCase& c : cases) {
    const std::string accepted = c.liquids ? "1000\n70\n0\n0.65\n50\n20000\n" : "1000\n70\n0\n0.65\n";
    const std::string retyped = c.temperatureAgain ? c.temperatureAgain : "";
    const TypedPoint typed(conditionsOf(c.source, c.liquids, 5000, 200), c.refusedValues + retyped + accepted);
    const int reasonRow = c.liquids ? 7 : 5;
    const int againRows = c.temperatureAgain ? 2 : 0;
    EXPECT_EQ(typed.row(reasonRow), c.reason);
    if (c.temperatureAgain) {
      EXPECT_EQ(typed.row(reasonRow + 1), "That is with the formation at 200 deg. F; type its temperature again.");
      EXPECT_EQ(typed.row(reasonRow + 2), "     Enter temperature (deg. F) of formation :200");
    }
    EXPECT_EQ(typed.row(reasonRow + againRows + 1), "") << typed.screen.screen();
    EXPECT_EQ(typed.row(reasonRow + againRows + 2), "Enter pressure (psig) at point No. 1         :1000");
    EXPECT_EQ(typed.point().wellstreamGravity, c.liquids ? wellstreamGravity(0.65, 50, 20000) : 0.65);
  }
}

// Points typed into a fresh screen after the conditions, with whatever is
// refused or asked again on the way.
struct TypedPoints : ConsoleOnScreen {
  TypedPoints(const GasWellStudy& conditions, int count, const std::string& keys)
      : ConsoleOnScreen(keys), study(conditions) {
    study.points.count = static_cast<std::uint16_t>(count);
    readPressurePoints(console, study);
  }
  GasWellStudy study;
};

TEST(TarvoEntry, AConfirmedFormationTemperatureIsNotAskedAgain) {
  // Point 1 at 200 F and gravity 0.7 (Tpr 1.6886) shows the temperature
  // right; point 2's gravity of 0.1 is its own fault.
  const TypedPoints typed(conditionsOf(PressureSource::Formation, false, 5000, 200), 2,
                          "3000\n60\n0\n0.7\n" "2500\n60\n1000000\n0.1\n" "2500\n60\n1000000\n0.7\n");
  EXPECT_EQ(typed.row(10), "Point No. 2: reduced temp. 3.4499 at the formation, Z needs 1.05 to 3.0");
  EXPECT_EQ(typed.row(11), "");
  EXPECT_EQ(typed.row(12), "Enter pressure (psig) at point No. 2         :2500") << typed.screen.screen();
  EXPECT_EQ(typed.study.conditions.formationTempF, 200);
}

TEST(TarvoEntry, ANewFormationTemperatureThatWouldSpoilATakenPointIsRefused) {
  // 1500 F for 150: the vacuum point 1 is taken (Z is 1 at its low Ppr
  // whatever the temperature); point 2's column at 785 F has Tpr
  // 1245 / 374.2253 = 3.3269. At -900 F the column over point 1 would be at
  // 45 R and weigh it below 0 psia.
  const TypedPoints typed(conditionsOf(PressureSource::Tubing, false, 5000, 1500), 2,
                          "-5\n70\n0\n0.65\n" "1000\n70\n1000000\n0.65\n" "-900\n150\n" "1000\n70\n1000000\n0.65\n");
  EXPECT_EQ(typed.row(10), "Point No. 2: reduced temp. 3.3269 in the gas column, Z needs 1.05 to 3.0");
  EXPECT_EQ(typed.row(11), "That is with the formation at 1500 deg. F; type its temperature again.");
  EXPECT_EQ(typed.row(12), "     Enter temperature (deg. F) of formation :-900");
  EXPECT_EQ(typed.row(13), "Point No. 1 would then be refused; that temperature cannot be right.");
  EXPECT_EQ(typed.row(14), "     Enter temperature (deg. F) of formation :150");
  EXPECT_EQ(typed.row(16), "Enter pressure (psig) at point No. 2         :1000") << typed.screen.screen();
  EXPECT_EQ(typed.study.conditions.formationTempF, 150);
  // Point 1 keeps its typed values and takes the new temperature.
  const PressurePoint& first = typed.study.points.rows[0];
  EXPECT_EQ(first.tubingPressure, -5);
  EXPECT_EQ(first.averageTempF, 110);
  EXPECT_DOUBLE_EQ(first.bottomHoleEstimate, firstBottomHoleEstimate(-5, 0.65, 5000, 150));
  EXPECT_EQ(typed.study.points.rows[1].averageTempF, 110);
}

TEST(TarvoEntry, LowPressureNeedsNoZRangeAndIsTaken) {
  // 114.65 psia / Ppc(0.1) 673.1052 = 0.1703, below 0.2: Z is 1 at any Tpr.
  const TypedPoint typed(conditionsOf(PressureSource::Formation, false, 5000, 200), "100\n70\n0\n0.1\n");
  EXPECT_EQ(typed.point().bottomHolePressure, 100);
  EXPECT_EQ(typed.row(5), "") << typed.screen.screen();
}

TEST(TarvoEntry, DecrementPromptRefusesANegativeStepAndEndsOnZero) {
  GasWellStudy study;
  ConsoleOnScreen ending("-5\nnone\n");
  ending.screen.terminal.write("old screen");
  EXPECT_FALSE(readDecrementOrExit(ending.console, study));
  EXPECT_EQ(ending.screen.screen(), std::string(25, '\n')) << "a zero clears the screen";

  ConsoleOnScreen going("-5\n250\n");
  EXPECT_TRUE(readDecrementOrExit(going.console, study));
  EXPECT_EQ(study.request.pzDecrement, 250);
  EXPECT_EQ(going.row(6), "Enter a zero to exit");
  EXPECT_EQ(going.row(8), "Enter P/Z projection decrements (psi)        :-5");
  EXPECT_EQ(going.row(9), "A negative decrement never reaches abandonment.");
  EXPECT_EQ(going.row(10), "Enter P/Z projection decrements (psi)        :250");
}

}  // namespace
}  // namespace tarvo
