/*
 * Turns the text of date and month cells into calendar months, with a reason to tell for each cell
 * that cannot be read. A column is read in two passes: add() settles every cell whose shape fixes
 * its meaning and keeps the two numbers of dates like 03/04/2019 undecided, and read() then picks
 * one order for those from the whole column. So read() belongs after the last add(), since a later
 * cell can change how earlier ones are understood. Faults from both passes are merged by cell
 * index. The functions for separate year and month cells stand apart from this and judge each cell
 * alone.
 */
#include "platform/tables/date_text.h"

#include <array>

#include "platform/base/utf8.h"
#include "platform/tables/csv_tokens.h"

namespace platform {

namespace {

// In calendar order, as monthOfName takes the index plus one for the month's number, and in lower
// case, as it lowers the word before comparing.
constexpr std::array<std::string_view, 12> kMonthNames = {"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};
constexpr std::array<std::string_view, 12> kMonthWords = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
// The faults told of a column: the first ten (one with more is wrong throughout).
constexpr std::size_t kMostFaults = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Pads only: 7 becomes "07", while a number of three digits would keep all three.
std::string twoDigits(int value) {
  std::string digits = value < 10 ? "0" : "";
  digits += std::to_string(value);
  return digits;
}

// Year first with padding, so 3 April 2019 is 2019-04-03, which add() reads in one way only.
std::string dateText(long year, int month, int day) {
  return monthText(CalendarMonth{static_cast<std::int32_t>(year), month}) + "-" + twoDigits(day);
}

// A run of characters from text's front that pass test, taken off it.
template <class Test>
std::string_view takeRun(std::string_view& text, Test test) {
  // The run may be empty, which callers use as the test that nothing of the kind stood there. It
  // is a view of the same characters, so it lives no longer than the text it was cut from.
  std::size_t count = 0;
  while (count < text.size() && test(text[count])) ++count;
  const std::string_view run = text.substr(0, count);
  text.remove_prefix(count);
  return run;
}

// Nothing is checked here: callers pass digits only, at most four of them, so the sum cannot
// overflow. No digits give 0.
long numberOf(std::string_view digits) {
  long value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A time of day after a date: "00:00", "00:00:00", "00:00:00.000",
// "12:00:00 AM", with "Z" or an offset ("+01:00") after it. Only its shape
// is looked at: the month is the date's as written.
bool isTimeOfDay(std::string_view text) {
  const std::string_view hours = takeRun(text, isDigit);
  if (hours.empty() || hours.size() > 2 || text.empty() || text.front() != ':') return false;
  // Minutes, then seconds if another colon follows, each of exactly two digits: 9:30 passes and
  // 9:5 does not.
  for (int part = 0; part < 2 && !text.empty() && text.front() == ':'; ++part) {
    text.remove_prefix(1);
    if (takeRun(text, isDigit).size() != 2) return false;
  }
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    if (takeRun(text, isDigit).empty()) return false;
  }
  if (text.size() >= 2 && (text.front() == ' ' || isLetter(text.front()))) {
    // Without an "am" or "pm" here the text is left as it was, so that a letter such as the "T" of
    // a stray word fails at the tests below.
    std::string_view meridiem = text.front() == ' ' ? text.substr(1) : text;
    if (meridiem.size() >= 2 && (asciiLower(meridiem[0]) == 'a' || asciiLower(meridiem[0]) == 'p') && asciiLower(meridiem[1]) == 'm') {
      text = meridiem.substr(2);
    }
  }
  if (text == "Z" || text == "z" || text.empty()) return true;
  if (text.front() != '+' && text.front() != '-') return false;
  text.remove_prefix(1);
  if (takeRun(text, isDigit).size() != 2) return false;
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  // An offset passes as +01, +0100 or +01:00, with nothing after it.
  return text.empty() || (takeRun(text, isDigit).size() == 2 && text.empty());
}

std::string noMonth(std::string_view text) { return csvQuoted(text) + " is no month; write 1990-01 or 1990-01-31"; }
std::string twoDigitYear(std::string_view text) {
  return csvQuoted(text) + " has a year of two digits; write it with four";
}

// A day the month lacks, or nothing.
std::optional<std::string> dayFault(std::string_view text, long year, int month, int day) {
  // The month must be 1 to 12 already, as it indexes both the day counts and the names. For 31
  // April 2019 the reason ends "April 2019 has 30 days".
  if (day >= 1 && day <= daysInMonth(year, month)) return std::nullopt;
  return csvQuoted(text) + " is no date: " + std::string(kMonthWords[static_cast<std::size_t>(month - 1)]) + " " +
         std::to_string(year) + " has " + std::to_string(daysInMonth(year, month)) + " days";
}

}  // namespace

std::string monthText(CalendarMonth month) {
  std::string year = std::to_string(month.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + twoDigits(month.month);
}

// December carries into the year: 2019-12 is followed by 2020-01.
CalendarMonth nextMonth(CalendarMonth month) {
  return month.month == 12 ? CalendarMonth{month.year + 1, 1} : CalendarMonth{month.year, month.month + 1};
}

// The month must be 1 to 12, since it indexes the table unchecked. February has 29 days in 2000
// (divisible by 400) and in 2020, but 28 in 1900.
int daysInMonth(long year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[static_cast<std::size_t>(month - 1)];
}

// Takes the full name or exactly its first three letters, in either case: "Sep" and "SEPTEMBER"
// give 9, "Sept" gives nothing.
std::optional<int> monthOfName(std::string_view name) {
  if (name.size() < 3) return std::nullopt;
  std::string word;
  for (const char c : name) word += asciiLower(c);
  for (std::size_t k = 0; k < kMonthNames.size(); ++k) {
    if (word == kMonthNames[k] || word == kMonthNames[k].substr(0, 3)) return static_cast<int>(k + 1);
  }
  return std::nullopt;
}

// Tries the shapes one after another, taking runs of letters or digits off the front, and leaves
// by the first that fits or by a refusal. Each call adds exactly one cell, refused or not, so that
// a cell's index is the count of calls before it.
void DateColumn::add(std::string_view cell) {
  const std::string_view text = csvTrimmed(cell);
  const std::size_t index = cells_.size();
  Cell& read = cells_.emplace_back();
  // The shape is marked even when the list of faults is full, so read() still skips the cell.
  auto refuse = [&](std::string reason) {
    read.shape = Shape::fault;
    if (faults_.size() < kMostFaults) faults_.push_back(Fault{index, std::move(reason)});
  };
  // A year, month and day once their shape is known; false and a fault when not.
  auto month = [&](long year, long monthNumber, long day) {
    if (monthNumber < 1 || monthNumber > 12) return refuse(noMonth(text));
    // Shapes that name only a month pass 0 as the day, which is kept as 0 in the reading.
    if (day != 0) {
      if (const std::optional<std::string> fault = dayFault(text, year, static_cast<int>(monthNumber), static_cast<int>(day))) {
        return refuse(*fault);
      }
    }
    read.shape = Shape::month;
    read.year = static_cast<std::int16_t>(year);
    read.month = static_cast<std::uint8_t>(monthNumber);
    read.day = static_cast<std::uint8_t>(day);
  };

  std::string_view rest = text;
  if (!rest.empty() && isLetter(rest.front())) {
    // Jan-2019, Jan 2019, January 2019, Jan/2019.
    const std::optional<int> named = monthOfName(takeRun(rest, isLetter));
    if (!named || rest.empty() || (rest.front() != '-' && rest.front() != ' ' && rest.front() != '/')) {
      return refuse(noMonth(text));
    }
    rest.remove_prefix(1);
    const std::string_view year = takeRun(rest, isDigit);
    // Excel's "mmm-yy" (Jan-19): its year could be any century's.
    if (year.size() == 2 && rest.empty()) return refuse(twoDigitYear(text));
    if (year.size() != 4 || !rest.empty()) return refuse(noMonth(text));
    return month(numberOf(year), *named, 0);
  }

  const std::string_view first = takeRun(rest, isDigit);
  if (first.empty()) return refuse(noMonth(text));
  if (rest.empty()) {
    // 201901, 20190131.
    if (first.size() == 6) return month(numberOf(first.substr(0, 4)), numberOf(first.substr(4, 2)), 0);
    // Eight digits are taken year first only: 31012019 would be year 3101, month 20, and is
    // refused.
    if (first.size() == 8) {
      return month(numberOf(first.substr(0, 4)), numberOf(first.substr(4, 2)), numberOf(first.substr(6, 2)));
    }
    return refuse(noMonth(text));
  }
  const char separator = rest.front();
  if (separator != '-' && separator != '/' && separator != '.') return refuse(noMonth(text));
  rest.remove_prefix(1);
  if (!rest.empty() && isLetter(rest.front())) {
    // 31-Jan-2019, as databases write a date.
    const std::optional<int> named = monthOfName(takeRun(rest, isLetter));
    // The separator must be the same on both sides of the name: 31-Jan/2019 is refused.
    if (!named || first.size() > 2 || rest.empty() || rest.front() != separator) return refuse(noMonth(text));
    rest.remove_prefix(1);
    const std::string_view year = takeRun(rest, isDigit);
    if (year.size() == 2 && rest.empty()) return refuse(twoDigitYear(text));
    if (year.size() != 4 || !(rest.empty() || ((rest.front() == ' ' || rest.front() == 'T') && isTimeOfDay(rest.substr(1))))) {
      return refuse(noMonth(text));
    }
    return month(numberOf(year), *named, numberOf(first));
  }
  const std::string_view second = takeRun(rest, isDigit);
  if (second.empty() || second.size() > 4) return refuse(noMonth(text));
  if (rest.empty()) {
    // 2019-01, 2019/01; 01/2019.
    if (separator == '.') return refuse(noMonth(text));
    // The run of four digits is the year, whichever side it is on: 2019/1 and 01/2019 both give
    // January 2019.
    if (first.size() == 4 && second.size() <= 2) return month(numberOf(first), numberOf(second), 0);
    if (first.size() <= 2 && second.size() == 4) return month(numberOf(second), numberOf(first), 0);
    return refuse(noMonth(text));
  }
  if (rest.front() != separator) return refuse(noMonth(text));
  rest.remove_prefix(1);
  const std::string_view third = takeRun(rest, isDigit);
  // A time is looked at only for its shape and then dropped, so an offset never moves the date to
  // a neighbouring day.
  if (!rest.empty() && !((rest.front() == ' ' || rest.front() == 'T') && isTimeOfDay(rest.substr(1)))) {
    return refuse(noMonth(text));
  }
  // A year in front settles the order as year, month, day, with any of the three separators:
  // 2019/3/4 is 4 March.
  if (first.size() == 4 && second.size() <= 2 && !third.empty() && third.size() <= 2) {
    return month(numberOf(first), numberOf(second), numberOf(third));
  }
  if (first.size() > 2 || second.size() > 2 || third.empty()) return refuse(noMonth(text));
  if (third.size() == 2) return refuse(twoDigitYear(text));
  if (third.size() != 4) return refuse(noMonth(text));
  const long year = numberOf(third);
  const long a = numberOf(first), b = numberOf(second);
  if (separator == '.') return month(year, b, a);  // 31.01.2019: always day first
  // Refused when neither order can give a month, as in 13/14/2019. From here on both numbers are
  // at least 1 and one of them is at most 12.
  if (a < 1 || b < 1 || (a > 12 && b > 12)) return refuse(noMonth(text));
  // Until read() decides, month holds the first number and second the other, whatever they turn
  // out to mean. For 31/01/2019 these are 31 and 1.
  read.shape = Shape::eitherWay;
  read.year = static_cast<std::int16_t>(year);
  read.month = static_cast<std::uint8_t>(a);
  read.second = static_cast<std::uint8_t>(b);
  // Keeps the first cell of each kind for the messages of read(): 31/01/2019 can only be day
  // first, 01/31/2019 only month first, 03/04/2019 either. A date like 05/05/2019 is the same both
  // ways and shows nothing.
  std::string& example = a > 12 ? firstDayFirst_ : b > 12 ? firstMonthFirst_ : firstEitherWay_;
  if (example.empty() && a != b) example = std::string(text);
}

// Changes nothing in the column: the order is chosen in one pass over the undecided cells, and a
// second pass fills months and days, one entry per cell.
DateColumn::Reading DateColumn::read() const {
  Reading reading;
  reading.months.reserve(cells_.size());
  reading.days.reserve(cells_.size());
  std::vector<Fault> faults = faults_;
  // The order of dates that could be either: forced by a number above 12,
  // the first such cell's if cells force both; else the reading whose days
  // are all the first or the last of their months.
  std::optional<bool> firstForced;  // true: day first
  bool ambiguous = false;
  bool edgesDayFirst = true, edgesMonthFirst = true;
  auto edge = [](long year, int month, int day) {
    // The month is tested first because a number above 12 can arrive here, and daysInMonth must
    // not be given one.
    return month >= 1 && month <= 12 && (day == 1 || day == daysInMonth(year, month));
  };
  for (const Cell& cell : cells_) {
    if (cell.shape != Shape::eitherWay) continue;
    if (cell.month > 12 || cell.second > 12) {
      if (!firstForced) firstForced = cell.month > 12;
    }
    if (cell.month != cell.second) ambiguous = true;
    // The two numbers swap roles between these lines. For 01/02/2019 and 01/03/2019, day first
    // gives the 1st of February and of March, while month first gives 2 and 3 January, so only the
    // first stays true.
    edgesDayFirst = edgesDayFirst && edge(cell.year, cell.second, cell.month);
    edgesMonthFirst = edgesMonthFirst && edge(cell.year, cell.month, cell.second);
  }
  std::optional<bool> dayFirst = firstForced;
  bool refuseEitherWay = false;
  if (!dayFirst && ambiguous) {
    // Reached only when no number is above 12, so a reading wins by having the 1st as every day.
    // With 03/04/2019 neither has, and the column's order stays open.
    if (edgesDayFirst != edgesMonthFirst) {
      dayFirst = edgesDayFirst;
    } else {
      refuseEitherWay = true;
    }
  }
  if (dayFirst) reading.order = *dayFirst ? "day first (d/m/y)" : "month first (m/d/y)";

  std::vector<Fault> laterFaults;  // found now, put among the others by cell
  auto refuse = [&laterFaults](std::size_t index, std::string reason) {
    // Ten are enough, as the merged list keeps ten and this one is filled in the order of the
    // cells.
    if (laterFaults.size() < kMostFaults) laterFaults.push_back(Fault{index, std::move(reason)});
  };
  bool ambiguityTold = false;
  for (std::size_t index = 0; index < cells_.size(); ++index) {
    const Cell& cell = cells_[index];
    if (cell.shape == Shape::month) {
      reading.months.push_back(CalendarMonth{cell.year, cell.month});
      reading.days.push_back(cell.day);
      continue;
    }
    // A place is held even for a cell that fails, so that months and days keep the cells' indexes;
    // month 0 marks it as unread.
    reading.months.push_back(CalendarMonth{0, 0});
    reading.days.push_back(0);
    if (cell.shape != Shape::eitherWay) continue;
    const bool alike = cell.month == cell.second;
    // Dates with two equal numbers are still read here, since both orders give the same day.
    if (refuseEitherWay && !alike) {
      // Told once for the column, at the first such cell. That is the cell firstEitherWay_ was
      // taken from, so the quoted text and the numbers below belong together.
      if (!ambiguityTold) {
        ambiguityTold = true;
        const std::string& example = firstEitherWay_;
        // The example's numbers, read both ways.
        const long year = cell.year;
        refuse(
            index, csvQuoted(example) + " may be " + dateText(year, cell.second, cell.month) + ", day first (d/m/y), or " +
                       dateText(year, cell.month, cell.second) +
                       ", month first (m/d/y), and no date of the column tells which; write the dates as " +
                       dateText(year, cell.month, cell.second));
      }
      continue;
    }
    // No order is set when every undecided date has equal numbers; either choice then gives the
    // same result.
    const bool readDayFirst = dayFirst.value_or(false);
    // With day first set by 31/01/2019, a later 01/31/2019 would need month 31. Passing this test
    // also keeps the month within 1 to 12 for dayFault.
    if (readDayFirst ? cell.second > 12 : cell.month > 12) {
      // Against the order the column's first telling date gave.
      const std::string& mine = readDayFirst ? firstMonthFirst_ : firstDayFirst_;
      const std::string& theirs = readDayFirst ? firstDayFirst_ : firstMonthFirst_;
      refuse(index, csvQuoted(mine) + " puts the " + (readDayFirst ? "month" : "day") + " first and " +
                                             csvQuoted(theirs) + " the " + (readDayFirst ? "day" : "month") +
                                             ": write the column's dates one way");
      continue;
    }
    const int month = readDayFirst ? cell.second : cell.month;
    const int day = readDayFirst ? cell.month : cell.second;
    // Built again from the numbers, so it can differ from the cell as written: 31-4-2019 is quoted
    // as 31/04/2019.
    const std::string text = readDayFirst ? twoDigits(day) + "/" + twoDigits(month) + "/" + std::to_string(cell.year)
                                          : twoDigits(month) + "/" + twoDigits(day) + "/" + std::to_string(cell.year);
    if (const std::optional<std::string> fault = dayFault(text, cell.year, month, day)) {
      refuse(index, *fault);
      continue;
    }
    // Replaces the entry held for this cell above.
    reading.months.back() = CalendarMonth{cell.year, month};
    reading.days.back() = static_cast<std::uint8_t>(day);
  }
  // Both lists are in the order of the cells; merged, the first ten kept.
  std::size_t a = 0, b = 0;
  while ((a < faults.size() || b < laterFaults.size()) && reading.faults.size() < kMostFaults) {
    // No cell is in both lists, as one refused in add() is never undecided here, so the indexes
    // compared are never equal.
    const bool fromFirst = b == laterFaults.size() || (a < faults.size() && faults[a].cell < laterFaults[b].cell);
    reading.faults.push_back(fromFirst ? faults[a++] : laterFaults[b++]);
  }
  return reading;
}

// Exactly four digits once the blanks around them are gone; 90 and 01990 are refused.
Result<std::int32_t> yearOfCell(std::string_view cell) {
  const std::string_view year = csvTrimmed(cell);
  bool digits = year.size() == 4;
  for (const char c : year) digits = digits && isDigit(c);
  if (!digits) return Failure{csvQuoted(year) + " is no year; write it with four digits, 1990"};
  return static_cast<std::int32_t>(numberOf(year));
}

Result<std::int32_t> monthOfCell(std::string_view cell) {
  const std::string_view month = csvTrimmed(cell);
  std::optional<int> number = monthOfName(month);
  // Tried only when the cell is no month name. The limit of two digits refuses 012, and the range
  // test below refuses 0 and 13.
  if (!number && !month.empty() && month.size() <= 2) {
    bool digits = true;
    for (const char c : month) digits = digits && isDigit(c);
    if (digits) number = static_cast<int>(numberOf(month));
  }
  if (!number || *number < 1 || *number > 12) return Failure{csvQuoted(month) + " is no month; write 1 .. 12 or Jan .. Dec"};
  return static_cast<std::int32_t>(*number);
}

// The year is judged first, so when both cells are wrong only the year's reason is given.
Result<CalendarMonth> monthOfYearAndMonth(std::string_view yearCell, std::string_view monthCell) {
  const Result<std::int32_t> year = yearOfCell(yearCell);
  if (!year) return year.failure();
  const Result<std::int32_t> month = monthOfCell(monthCell);
  if (!month) return month.failure();
  return CalendarMonth{*year, *month};
}

}  // namespace platform
