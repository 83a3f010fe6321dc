/*
 * Checks how dated rows are put in time order, with gaps, repeated months and reversed files told
 * beside the result. shown() gives the months row numbers, calls orderMonths and turns its answer
 * into one line of text for the table of cases. The answer holds indexes into the rows given, so
 * those rows must be kept to read it.
 */
#include "platform/tables/month_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DatedRow;
using platform::MonthOrder;

// The rows, given as "YYYY-MM" in file order from row 2, in time order as
// their rows ("2 3 - 4", '-' for a month no row gives), then the faults,
// the missing months and whether they were reordered or newest first.
std::string shown(const std::vector<platform::CalendarMonth>& months) {
  std::vector<DatedRow> rows;
  for (std::size_t k = 0; k < months.size(); ++k) rows.push_back(DatedRow{months[k], static_cast<long>(k) + 2});
  const MonthOrder order = platform::orderMonths(rows);
  std::string text;
  for (const std::size_t index : order.months) {
    if (!text.empty()) text += ' ';
    // kMissing stands for a gap and is no index, so it is tested before rows is looked up.
    text += index == MonthOrder::kMissing ? "-" : std::to_string(rows[index].row);
  }
  for (const MonthOrder::Fault& fault : order.faults) text += " | row " + std::to_string(fault.row) + ": " + fault.reason;
  if (order.missingCount() > 0) text += " | " + order.missingText();
  if (order.reordered) text += " | reordered";
  if (order.newestFirst) text += " | newest first";
  return text;
}

struct OrderCase {
  const char* what;
  std::vector<platform::CalendarMonth> months;
  std::string expected;
};

// Of two rows with one month the earlier in the file is kept and the later becomes a fault:
// 1990-03, 1990-02, 1990-01, 1990-03 in rows 2 to 5 gives 4 3 2, without row 5. That repeat also
// keeps the file from counting as newest first, so it is only reordered. Three gaps are written
// out and the rest counted, so four gaps end in '1 more gap'.
const std::vector<OrderCase> kOrders = {
    {"oldest first", {{1990, 1}, {1990, 2}, {1990, 3}}, "2 3 4"},
    {"across a year", {{1990, 12}, {1991, 1}}, "2 3"},
    {"newest first", {{1990, 3}, {1990, 2}, {1990, 1}}, "4 3 2 | reordered | newest first"},
    {"in no order", {{1990, 2}, {1990, 3}, {1990, 1}}, "4 2 3 | reordered"},
    {"a month missing", {{1990, 1}, {1990, 2}, {1990, 4}}, "2 3 - 4 | 1990-03 is missing"},
    {"three missing, newest first", {{1990, 6}, {1990, 2}, {1990, 1}},
     "4 3 - - - 2 | 1990-03 to 1990-05 are missing | reordered | newest first"},
    {"gaps beyond the ones told",
     {{1990, 1}, {1990, 3}, {1990, 5}, {1990, 7}, {1990, 9}},
     "2 - 3 - 4 - 5 - 6 | 1990-02 is missing; 1990-04 is missing; 1990-06 is missing; 1 more gap"},
    {"a month twice", {{1990, 1}, {1990, 2}, {1990, 2}, {1990, 3}},
     "2 3 5 | row 4: 1990-02 twice (rows 3 and 4)"},
    {"a month twice, newest first", {{1990, 3}, {1990, 2}, {1990, 1}, {1990, 3}},
     "4 3 2 | row 5: 1990-03 twice (rows 2 and 5) | reordered"},
    {"a month twice at the top", {{1990, 3}, {1990, 3}, {1990, 2}},
     "4 2 | row 3: 1990-03 twice (rows 2 and 3) | reordered"},
    {"the year 0", {{0, 12}, {1, 1}}, "2 3"},
    {"one row", {{2019, 5}}, "2"},
    {"no rows", {}, ""},
};

TEST(MonthOrder, PutsRowsInTimeOrderAndTellsGapsAndTwins) {
  for (const OrderCase& c : kOrders) {
    EXPECT_EQ(shown(c.months), c.expected) << c.what;
  }
}

}  // namespace
