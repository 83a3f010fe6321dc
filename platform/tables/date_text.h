#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

// Dates as exports and spreadsheets write them, read to the month they fall
// in: 2019-01-31, 2019-1-31, 2019/01/31, 2019.01.31, with a time after them
// ("2019-01-31 00:00:00", "2019-01-31T00:00:00Z", "1/31/2019 12:00:00 AM");
// 2019-01, 2019/01, 01/2019 and 201901; 20190131; Jan-2019, Jan 2019,
// January 2019 and 31-Jan-2019; 01/31/2019 (month first, as in the United
// States) and 31/01/2019, 31-01-2019 or 31.01.2019 (day first, as in
// Europe; with dots always day first). Whether a column's slashed or dashed
// dates put the day or the month first is told by the whole column: a
// number above 12 can only be a day; failing that, a column whose days are
// all the first or the last of their months in one reading and not in the
// other is read that way; any other column is refused with both readings
// named. Years have four digits and are kept as written (0000 is the year
// 0, never 2000). A day that the month lacks is refused. Pure: text in,
// months out.

namespace platform {

struct CalendarMonth {
  std::int32_t year = 0;  // 0 .. 9999, as written
  std::int32_t month = 1;  // 1 .. 12
  auto operator<=>(const CalendarMonth&) const = default;
  // Months since January of the year 0: one more for each month after.
  long ordinal() const { return static_cast<long>(year) * 12 + (month - 1); }
};

// "1990-01", the year in four digits ("0000-01").
std::string monthText(CalendarMonth month);
// The month after.
CalendarMonth nextMonth(CalendarMonth month);
// Days in the month (1 .. 12), leap years by the Gregorian rule.
int daysInMonth(long year, int month);

// The month of its English name, whole or in three letters, any case
// ("jan", "JAN", "January"): 1 .. 12, or nullopt.
std::optional<int> monthOfName(std::string_view name);

// A column of dates, told a cell at a time: each cell is read as it comes,
// and the cells whose day and month may change places wait for the whole
// column (read() decides). Each cell is kept in a few bytes, so that a long
// column is not held as text.
class DateColumn {
 public:
  // The next cell of the column (blanks around it do not count).
  void add(std::string_view cell);
  std::size_t size() const { return cells_.size(); }

  struct Fault {
    std::size_t cell = 0;  // which, from 0, in the order added
    std::string reason;    // "'1990-02-31' is no date: February 1990 has 28 days"
  };
  struct Reading {
    std::vector<CalendarMonth> months;  // a cell each; where refused, the year 0 and month 0
    std::vector<std::uint8_t> days;     // a cell each: the day, 0 where none is written (2019-01)
    std::vector<Fault> faults;          // in the order of the cells
    // How slashed dates were read: "day first (d/m/y)", "month first
    // (m/d/y)", or empty when the column holds none whose day and month
    // could change places.
    std::string order;
    bool refused(std::size_t cell) const { return months[cell].month == 0; }
  };
  // The months of the cells added so far, and the faults.
  Reading read() const;

 private:
  enum class Shape : std::uint8_t { month, fault, eitherWay };
  // A cell: its month, or a fault (its reason kept apart), or the two
  // numbers of a date that waits for the column's order.
  struct Cell {
    std::int16_t year = 0;
    std::uint8_t month = 0;  // a month; or a date's first number
    std::uint8_t second = 0; // a date's second number
    std::uint8_t day = 0;    // a date's day, when known (0: none written)
    Shape shape = Shape::fault;
  };
  std::vector<Cell> cells_;
  std::vector<Fault> faults_;  // of the cells refused when they came
  // The text of the first cell of each kind that decides nothing or
  // decides the order, for a refusal's words.
  std::string firstEitherWay_, firstDayFirst_, firstMonthFirst_;
};

// A Year column's cell (four digits) and a Month column's (1 .. 12, 01, or
// a month's name), each or why not, and the month of the two.
Result<std::int32_t> yearOfCell(std::string_view year);
Result<std::int32_t> monthOfCell(std::string_view month);
Result<CalendarMonth> monthOfYearAndMonth(std::string_view year, std::string_view month);

}  // namespace platform
