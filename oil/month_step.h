#pragma once

#include "oil/records.h"

// One projected month as numbers: the month's values from the fitted curve
// and the economics, and the settling of the period and pass sums after it.
// Nothing here writes.

namespace belko {

// The longest pass to the economic limit: 100 years.
inline constexpr float kLimitMonths = 1200;
// The largest count whose month numbers a single still counts one by one.
inline constexpr float kMostProjections = 16777216;

// INT: the largest whole number not above the value.
float wholeBelow(float value);
// The sum as a single: toSingle of the sum in double.
float addedTo(float sum, float value);

// Computes one month into the projection state. False when a value of the
// month is beyond single precision (not finite, or as large as the largest
// single), so the month cannot be shown.
bool projectMonth(BelkoRecords& records, DeclineCurve curve, float monthNumber, float curveX);
// The cumulative sums, which hold the period sums, stay finite with the month.
bool sumsCanTake(const ProjectionState& projection);

void resetProjectionSums(ProjectionState& projection);

// What closing a month ended: no period, a year after a December, or the
// months accrued since the last period when this was the last month.
struct MonthClose {
  PeriodKind kind = PeriodKind::None;
  PeriodSums sums;
};

// The period's sums as they stand; the period starts again at 0.
PeriodSums takePeriod(ProjectionState& projection);
// After a month has been shown: its values into the period and pass sums,
// and the calendar one month on.
MonthClose settleMonth(BelkoRecords& records, bool isLastMonth);

}  // namespace belko
