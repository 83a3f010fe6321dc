#pragma once

#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "oil/month_loop.h"
#include "oil/records.h"
#include "platform/tables/well_mapping.h"
#include "platform/tables/csv_writer.h"

// The well and its projections for a spreadsheet, as a well file that
// BELKO reads back (see well_file.h): RFC 4180 CSV, records ended by CR LF.
// First the well's named values and its table of months, then for each
// projection the economic values it was run with and its table as the
// screen shows it, its months at full precision, its totals and its
// equation. Every table has a name row ("projection 1 hyperbolic"), one
// header row and its rows; the projection's number is a column of its own,
// and each month is an ISO year and month (1990-01) with the screen's
// label (Jan 90) beside it.

namespace belko {

// One field (platform/tables/csv_writer.h).
using platform::csvField;
// A single in the fewest digits that read back as the same single, without
// an exponent.
std::string exactNumber(float value);
// The month as an ISO year and month ("1990-01"), a two-digit year read as
// a spreadsheet reads one; empty for a year that is not a whole number from
// 0 to 9999.
std::string isoMonth(float monthIndex, float yearNumber);

class CsvTables : private TableSink {
 public:
  // kept: a well file's columns that BELKO does not read, written beside
  // its own in the table of months.
  explicit CsvTables(std::ostream& out, const platform::WellKept* kept = nullptr);

  // The well's named values and its table of months, once the months are
  // typed; then everything written so far goes out.
  void writeWell(const BelkoRecords& records);
  // The next table, of a pass of the curve under the rule, after the
  // economic values it runs with: the sink of its month loop.
  TableSink& startTable(DeclineCurve curve, StoppingRule rule, const BelkoRecords& records);
  // The totals and the equation of the table started last, after its last
  // month; then everything written so far goes out.
  void finishTable(const BelkoRecords& records);

 private:
  void monthRow(const BelkoRecords& records) override;
  void line(std::initializer_list<std::string_view> fields, const std::vector<std::string>& more);
  void periodLine(PeriodKind kind, const PeriodSums& sums) override;
  void stopLine(const TableStop& stop) override;
  // One record of any table.
  void line(std::initializer_list<std::string_view> fields);

  platform::CsvWriter csv_;
  const platform::WellKept* kept_ = nullptr;
  int tables_ = 0;
  DeclineCurve curve_ = DeclineCurve::Hyperbolic;
  // The year of the month row written last, and its parts of a row's
  // month texts (its ISO month's "1990-", its label's " 90"): worked out
  // once for the months of a year.
  float rowYear_ = std::numeric_limits<float>::quiet_NaN();
  std::string rowIsoYear_, rowLabelYear_;
};

}  // namespace belko
