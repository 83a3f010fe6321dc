#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/tables/date_text.h"

// A table's monthly rows put in time order, whatever order the file wrote
// them in (a database's newest first among them), with the months that no
// row gives told as missing and two rows of one month refused naming both.
// Pure.

namespace platform {

struct DatedRow {
  CalendarMonth month;
  long row = 0;  // its row in the file, for a refusal
};

struct MonthOrder {
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
  CalendarMonth first;  // the oldest month
  // A month each, from the oldest to the newest: the index of its row in
  // the rows given, or kMissing where no row gives the month.
  std::vector<std::size_t> months;
  bool reordered = false;    // the rows did not come oldest first
  bool newestFirst = false;  // they came newest first, each row older than the one before
  struct Fault {
    long row = 0;        // the second row of a month
    std::string reason;  // "1990-02 twice (rows 3 and 5)"
  };
  std::vector<Fault> faults;  // the first ten
  std::size_t missingCount() const;
  // "1990-04 is missing", "1990-04 to 1990-06 are missing", joined by
  // "; ", at most count of them and how many more.
  std::string missingText(std::size_t count = 3) const;
};

// The rows in time order; an empty list gives no months.
MonthOrder orderMonths(const std::vector<DatedRow>& rows);

}  // namespace platform
