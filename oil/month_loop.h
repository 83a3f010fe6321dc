#pragma once

#include "oil/month_step.h"
#include "oil/records.h"

// The one month loop of every projection table, on the screen, on paper or
// into a spreadsheet table: month after month from the first projected one
// until its stopping rule ends it, each month handed to a sink.

namespace belko {

// How a pass of the month loop ends.
enum class StoppingRule {
  Count,          // after `projectionCount` months
  EconomicLimit,  // at the first month whose net cash flow is below one dollar
};

// Why a table ended before its rule ended it, or without reaching it.
enum class StopReason {
  BeyondSinglePrecision,  // `month` could not be shown
  LimitNotReached,        // kLimitMonths months and the limit not reached
};
struct TableStop {
  StopReason reason;
  float month;
};

// What the loop hands on, in the order of the table.
class TableSink {
 public:
  virtual ~TableSink() = default;
  // A month, with the calendar at its month and the projection at its values.
  virtual void monthRow(const BelkoRecords& records) = 0;
  virtual void periodLine(PeriodKind kind, const PeriodSums& sums) = 0;
  virtual void stopLine(const TableStop& stop) = 0;
};

// One table into two sinks: what the first is handed, the second is too.
class BothSinks : public TableSink {
 public:
  BothSinks(TableSink& first, TableSink& second) : first_(first), second_(second) {}
  void monthRow(const BelkoRecords& records) override;
  void periodLine(PeriodKind kind, const PeriodSums& sums) override;
  void stopLine(const TableStop& stop) override;

 private:
  TableSink& first_;
  TableSink& second_;
};

// The sums at 0 and the calendar at the month after the last production entry.
void startPass(BelkoRecords& records);

// The table's months from the first projected one until the rule stops it.
// A month beyond single precision ends the table before it; a pass to the
// economic limit ends after kLimitMonths months at the most. Either way the
// sink is told why.
void runMonthLoop(TableSink& sink, BelkoRecords& records, DeclineCurve curve, StoppingRule rule);

}  // namespace belko
