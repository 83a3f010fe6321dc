#include "gas/pressure.h"

#include <cmath>
#include <gtest/gtest.h>

#include "gas/zfactor.h"
#include "tests/gas/fixtures.h"

namespace tarvo {
namespace {

using gas_testing::kSwingingColumn;
using gas_testing::kWorkedColumn;
using gas_testing::kWorkedFirstEstimate;
using gas_testing::tubingPoint;
using gas_testing::workedTubingStudy;

TEST(TarvoPressure, FirstEstimateOfTheWorkedTubingPoint) {
  EXPECT_NEAR(firstBottomHoleEstimate(1000, 0.65, 5000, 150), kWorkedFirstEstimate, 1e-9);
}

TEST(TarvoPressure, TubingPointSettlesInThreeRounds) {
  // Round one by hand: mean column pressure (1406.9 + 1000) / 2 = 1203.45 psig.
  const double tpr = (110 + 460) / pseudoCriticalTemperature(0.65);
  const double firstZ = *gopalZ((1203.45 + 14.65) / pseudoCriticalPressure(0.65), tpr);
  EXPECT_NEAR(firstZ, 0.851840, 5e-7);
  EXPECT_NEAR(1000 * std::exp(0.65 * 5000 / (570 * 53.34) / firstZ), 1133.700, 5e-4);

  const ColumnSettlement fromFirstEstimate = settleBottomHole(kWorkedColumn, kWorkedFirstEstimate, 0);
  EXPECT_EQ(fromFirstEstimate.rounds, 3);
  EXPECT_TRUE(fromFirstEstimate.settled);
  EXPECT_FALSE(fromFirstEstimate.zMissing);
  EXPECT_NEAR(fromFirstEstimate.bottomHolePressure, 1131.827, 5e-4);

  const ColumnSettlement fromRoundOne = settleBottomHole(kWorkedColumn, 1133.700, 0);
  EXPECT_EQ(fromRoundOne.rounds, 2);
  EXPECT_NEAR(fromRoundOne.bottomHolePressure, 1131.827, 5e-4);
}

TEST(TarvoPressure, WorkedTubingPointAtFormationConditions) {
  GasWellStudy study = workedTubingStudy();
  computeBottomHolePressures(study);
  computePzValues(study);
  const PressurePoint& point = study.points.rows[0];
  EXPECT_NEAR(point.bottomHolePressure, 1131.827, 5e-4);
  EXPECT_EQ(point.bottomHoleEstimate, point.bottomHolePressure);
  EXPECT_TRUE(point.bottomHoleSettled);
  EXPECT_NEAR(reducedTemperature(150, 0.65), 1.630034, 5e-7);
  EXPECT_NEAR(reducedPressure(point.bottomHolePressure + 14.65, 0.65), 1.710919, 5e-7);
  EXPECT_NEAR(point.z, 0.882397, 5e-7);
  EXPECT_NEAR(point.pz, 1299.28, 5e-3);
}

TEST(TarvoPressure, SecondPassStartsFromTheLastResultAndSettlesInOneRound) {
  GasWellStudy study = workedTubingStudy();
  computeBottomHolePressures(study);
  const PressurePoint& point = study.points.rows[0];
  const ColumnSettlement again = settleBottomHole(kWorkedColumn, point.bottomHoleEstimate, point.z);
  EXPECT_EQ(again.rounds, 1);
  EXPECT_NEAR(again.bottomHolePressure, point.bottomHolePressure, 1e-3);
}

TEST(TarvoPressure, ZeroTubingPressureEndsTheIterationAtOnceWithZero) {
  const ColumnSettlement column = settleBottomHole({0, 0.65, 110, 5000, 14.65}, 0, 0);
  EXPECT_EQ(column.rounds, 0);
  EXPECT_TRUE(column.settled);
  EXPECT_EQ(column.bottomHolePressure, 0);

  GasWellStudy study = workedTubingStudy();
  study.points.rows[0] = tubingPoint({0, 0.65, 110, 5000, 14.65}, 150, 0);
  computeBottomHolePressures(study);
  computePzValues(study);
  // 14.65 psia is below Ppr 0.2, so Z is 1 and P/Z the pressure base.
  EXPECT_EQ(study.points.rows[0].bottomHolePressure, 0);
  EXPECT_EQ(study.points.rows[0].z, 1);
  EXPECT_DOUBLE_EQ(study.points.rows[0].pz, 14.65);
}

TEST(TarvoPressure, ColumnStartedFromTheTubingPressureSettlesAtTheSamePoint) {
  // Formation at 0 F: the column starts from 1000 psig, averages 35 F, and
  // settles at 1180.771 psig in three rounds.
  EXPECT_EQ(firstBottomHoleEstimate(1000, 0.65, 5000, 0), 1000);
  const ColumnSettlement column = settleBottomHole({1000, 0.65, 35, 5000, 14.65}, 1000, 0);
  EXPECT_EQ(column.rounds, 3);
  EXPECT_NEAR(column.bottomHolePressure, 1180.771, 5e-4);
}

TEST(TarvoPressure, AVacuumAtTheTubingHeadSettlesToo) {
  // -5 psig, column at 135 F: Z is 1 (Ppr below 0.2), so every round gives
  // -5 x exp(0.65 x 5000 / (595 x 53.34)) = -5.539150 psig; the first round
  // changes the estimate of -6.525875 by 0.1512, the second by nothing.
  const double start = firstBottomHoleEstimate(-5, 0.65, 5000, 200);
  EXPECT_NEAR(start, -6.525875, 1e-9);
  const ColumnSettlement column = settleBottomHole({-5, 0.65, 135, 5000, 14.65}, start, 0);
  EXPECT_EQ(column.rounds, 2);
  EXPECT_TRUE(column.settled);
  EXPECT_NEAR(column.bottomHolePressure, -5.539150105, 1e-8);
}

TEST(TarvoPressure, ColumnThatNeverSettlesStopsAtTheRoundLimit) {
  const double start = firstBottomHoleEstimate(3100, 0.7, 9000, 110);
  const ColumnSettlement column = settleBottomHole(kSwingingColumn, start, 0);
  EXPECT_EQ(column.rounds, kMaxColumnRounds);
  EXPECT_FALSE(column.settled);
  EXPECT_FALSE(column.zMissing);
  EXPECT_NEAR(column.bottomHolePressure, 4105.458215, 1e-5);
}

// The tubing-head point that swings, beside one that settles, over three
// passes: the settled point goes on from its settled pressure; the swinging
// one starts every pass from its first estimate, so that each pass gives
// every one of its figures to the last bit.
TEST(TarvoPressure, AColumnThatDoesNotSettleStartsEveryPassAfresh) {
  GasWellStudy study;
  study.conditions = {PressureSource::Tubing, false, 9000, 110, 14.65};
  study.points.rows[0] = tubingPoint(kSwingingColumn, 110, 0);
  study.points.rows[1] = tubingPoint({1000, 0.7, 85, 9000, 14.65}, 110, 1000000);
  study.points.count = 2;
  const double firstEstimate = study.points.rows[0].bottomHoleEstimate;

  computeBottomHolePressures(study);
  computePzValues(study);
  const PressurePoint swingingFirst = study.points.rows[0];
  const PressurePoint settledFirst = study.points.rows[1];
  ASSERT_FALSE(swingingFirst.bottomHoleSettled);
  ASSERT_TRUE(settledFirst.bottomHoleSettled);
  EXPECT_EQ(swingingFirst.bottomHoleEstimate, firstEstimate);
  EXPECT_EQ(settledFirst.bottomHoleEstimate, settledFirst.bottomHolePressure);

  for (int pass = 2; pass <= 3; ++pass) {
    computeBottomHolePressures(study);
    computePzValues(study);
    const PressurePoint& swinging = study.points.rows[0];
    EXPECT_EQ(swinging.bottomHolePressure, swingingFirst.bottomHolePressure) << "pass " << pass;
    EXPECT_EQ(swinging.z, swingingFirst.z) << "pass " << pass;
    EXPECT_EQ(swinging.pz, swingingFirst.pz) << "pass " << pass;
    EXPECT_EQ(swinging.bottomHoleEstimate, firstEstimate) << "pass " << pass;
    EXPECT_FALSE(swinging.bottomHoleSettled);
    // The settled point only moves within the tolerance, from where it was.
    const PressurePoint& settled = study.points.rows[1];
    EXPECT_EQ(settled.bottomHoleEstimate, settled.bottomHolePressure);
    EXPECT_NEAR(settled.bottomHolePressure, settledFirst.bottomHolePressure, 0.0005 * settledFirst.bottomHolePressure);
  }
}

}  // namespace
}  // namespace tarvo
