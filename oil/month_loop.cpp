#include "oil/month_loop.h"

namespace belko {

void BothSinks::monthRow(const BelkoRecords& records) {
  first_.monthRow(records);
  second_.monthRow(records);
}

void BothSinks::periodLine(PeriodKind kind, const PeriodSums& sums) {
  first_.periodLine(kind, sums);
  second_.periodLine(kind, sums);
}

void BothSinks::stopLine(const TableStop& stop) {
  first_.stopLine(stop);
  second_.stopLine(stop);
}

void startPass(BelkoRecords& records) {
  resetProjectionSums(records.projection);
  records.history.monthIndex = records.history.firstProjectedMonthIndex;
  records.history.yearNumber = records.history.firstProjectedYear;
}

void runMonthLoop(TableSink& sink, BelkoRecords& records, DeclineCurve curve, StoppingRule rule) {
  ProjectionState& p = records.projection;
  const bool toTheLimit = rule == StoppingRule::EconomicLimit;
  const float lastMonth = toTheLimit ? kLimitMonths : p.projectionCount;
  // A single counts whole months exactly up to the largest count taken, and
  // the loop ends at the last month itself.
  for (float month = 1; month <= lastMonth; month = addedTo(month, 1)) {
    if (!projectMonth(records, curve, month, addedTo(records.history.pointCount, month)) || !sumsCanTake(p)) {
      // The table ends with the last month that could be shown: months have
      // been shown since the last period line unless this is the first one
      // or a December has just closed a year.
      if (month > 1 && records.history.monthIndex != 0) sink.periodLine(PeriodKind::Accrued, takePeriod(p));
      sink.stopLine({StopReason::BeyondSinglePrecision, month});
      return;
    }
    sink.monthRow(records);
    const bool limitReached = toTheLimit && p.monthDollars == 0;
    const bool isLastMonth = limitReached || month == lastMonth;
    const MonthClose close = settleMonth(records, isLastMonth);
    if (close.kind != PeriodKind::None) sink.periodLine(close.kind, close.sums);
    if (isLastMonth) {
      if (toTheLimit && !limitReached) sink.stopLine({StopReason::LimitNotReached, month});
      return;
    }
  }
}

}  // namespace belko
