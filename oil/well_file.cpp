#include "oil/well_file.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "oil/calendar.h"
#include "oil/typed_input.h"
#include "oil/waits.h"
#include "platform/tables/csv_layout.h"
#include "platform/tables/well_mapping.h"

namespace belko {

namespace {

namespace names = well_names;
using platform::csvName;
using platform::WellAnswer;
using platform::WellAnswers;
using platform::WellFault;

using Cell = platform::WellCell;

// The economic values in the order they are asked, each with its wait.
const std::array<std::pair<std::string_view, std::string_view>, 8> kEconomics = {{
    {names::kOilPrice, waits::kOilPrice.name},
    {names::kPriceChange, waits::kAnnualPriceChange.name},
    {names::kSeveranceTax, waits::kSeveranceTax.name},
    {names::kExpense, waits::kOperatingExpense.name},
    {names::kExpenseChange, waits::kAnnualExpenseChange.name},
    {names::kDivisionOrderInterest, waits::kDivisionOrderInterest.name},
    {names::kWorkingInterest, waits::kWorkingInterestFraction.name},
    {names::kDiscountRate, waits::kAnnualInterestRate.name},
}};

bool isColumnName(std::string_view name) {
  for (const std::string_view known : {names::kMonth, names::kDate, names::kOil, names::kLabel}) {
    if (csvName(known) == name) return true;
  }
  return false;
}


// A month of the table: "1990-01" or a date "1990-01-31" (any day), with
// '/' in place of '-' as a spreadsheet may write a date ("1990/01/01").
struct YearMonth {
  long year = 0;
  int month = 0;  // 0 = January
};

std::optional<YearMonth> yearMonth(std::string_view text) {
  text = platform::csvTrimmed(text);
  auto digits = [&text](std::size_t from, std::size_t count) -> std::optional<long> {
    if (from + count > text.size()) return std::nullopt;
    long value = 0;
    for (std::size_t k = from; k < from + count; ++k) {
      if (text[k] < '0' || text[k] > '9') return std::nullopt;
      value = value * 10 + (text[k] - '0');
    }
    return value;
  };
  const std::optional<long> year = digits(0, 4);
  const std::optional<long> month = digits(5, 2);
  const char separator = text.size() > 4 ? text[4] : '\0';
  if (!year || !month || (separator != '-' && separator != '/') || *month < 1 || *month > 12) return std::nullopt;
  if (text.size() != 7) {
    const std::optional<long> day = digits(8, 2);
    if (text.size() != 10 || text[7] != separator || !day || *day < 1 || *day > 31) return std::nullopt;
  }
  return YearMonth{*year, static_cast<int>(*month - 1)};
}

std::string monthText(YearMonth month) {
  std::string text = std::to_string(month.year) + "-";
  if (month.month < 9) text += '0';
  return text + std::to_string(month.month + 1);
}

// The answers given and the faults found, in the order the dialogue asks.
class Answers {
 public:
  Answers(WellAnswers& out, const platform::WellMapping& file) : out_(out), file_(file) {}

  void fault(long row, std::size_t column, std::string reason) {
    out_.faults.push_back(WellFault{row, column, std::move(reason)});
  }
  const Cell* value(std::string_view name) const { return file_.value(name); }

  void line(std::string_view wait, const Cell& cell) {
    out_.answers.push_back(WellAnswer{std::string(wait), cell.text, false, cell.row, cell.column, {}, false, false});
  }
  void tryingOnly(std::string_view wait, std::string text) {
    out_.answers.push_back(WellAnswer{std::string(wait), std::move(text), false, 0, 0, {}, true, false});
  }
  void key(std::string_view wait) {
    out_.answers.push_back(WellAnswer{std::string(wait), " ", true, 0, 0, {}, false, false});
  }
  // A number as the file's own rule takes it; nullopt (and a fault) otherwise.
  std::optional<double> number(std::string_view wait, const Cell* cell) {
    if (!cell) return std::nullopt;
    const std::optional<std::string> text = file_.number(*cell, out_.faults);
    if (!text) return std::nullopt;
    out_.answers.push_back(WellAnswer{std::string(wait), *text, false, cell->row, cell->column, {}, false, false});
    return std::strtod(text->c_str(), nullptr);
  }

 private:
  WellAnswers& out_;
  const platform::WellMapping& file_;
};

// The month index of a month's name, or nullopt.
std::optional<int> monthIndex(std::string_view text) {
  ProductionHistory probe;
  probe.monthIndex = -1;
  parseMonthName(text, probe);
  if (probe.monthIndex < 0) return std::nullopt;
  return static_cast<int>(probe.monthIndex);
}

// A month of no oil: an empty cell, or a number that is zero as the
// dialogue takes it (0, -0, 1e-50, 0,0 in a decimal-comma file). It is
// shut in.
bool isShutIn(std::string_view cell, const platform::NumberColumn& numbers) {
  if (platform::csvTrimmed(cell).empty()) return true;
  const platform::Result<std::string> text = numbers.read(cell);
  if (!text) return false;
  const std::optional<float> barrels = parseNumber(*text);
  return barrels && *barrels == 0;
}

}  // namespace

bool isValueName(std::string_view name) {
  for (const std::string_view known : {names::kOperator, names::kWell, names::kFirstMonth, names::kFirstYear}) {
    if (csvName(known) == name) return true;
  }
  for (const auto& [known, wait] : kEconomics) {
    if (csvName(known) == name) return true;
  }
  return false;
}

bool isResultTable(std::string_view name) { return name.substr(0, 10) == "projection"; }

long fullYear(long year) {
  if (year >= 30 && year <= 99) return 1900 + year;
  if (year >= 0 && year <= 29) return 2000 + year;
  return year;
}

WellAnswers readWellFile(std::string_view bytes, std::string_view wellName) {
  WellAnswers out;
  const platform::Result<platform::WellMapping> file =
      platform::WellMapping::read(bytes, platform::WellNames{isValueName, isResultTable, isColumnName}, wellName);
  if (!file) {
    out.faults.push_back(WellFault{0, 0, file.reason()});
    return out;
  }
  Answers mapping(out, *file);
  out.kept.values = file->kept({}).values;
  // The table's rows are looked at as they are read, and only their faults
  // kept: the dialogue reads the months again from the bytes.
  const std::optional<std::size_t> monthColumn = file->column({names::kMonth, names::kDate});
  const std::optional<std::size_t> oilColumn = file->column(names::kOil);
  std::optional<YearMonth> firstInTable, expected;
  bool monthsBroken = false;
  std::optional<WellFault> monthFault;
  std::optional<long> emptyMonthAt;  // the first row whose month is left empty
  std::vector<WellFault> oilFaults;
  const std::size_t months = file->rowCount();
  std::size_t shutIns = 0;
  file->forEachRow([&](const platform::CsvRow& row) {
    // A column of months left empty, as --csv writes it for a first year
    // that is no calendar year (99.5, 10000), gives no months: they follow
    // from the first month and year. Empty above a month, it is a fault.
    if (monthColumn && !monthsBroken && platform::csvTrimmed(row.cell(*monthColumn)).empty() && !firstInTable) {
      if (!emptyMonthAt) emptyMonthAt = row.row;
    } else if (monthColumn && !monthsBroken && emptyMonthAt) {
      monthFault = WellFault{*emptyMonthAt, *monthColumn + 1, "'' is no month; write 1990-01 or 1990-01-31"};
      monthsBroken = true;
    } else if (monthColumn && !monthsBroken) {
      const std::optional<YearMonth> month = yearMonth(row.cell(*monthColumn));
      if (!month) {
        monthFault = WellFault{row.row, *monthColumn + 1,
                               platform::csvQuoted(row.cell(*monthColumn)) + " is no month; write 1990-01 or 1990-01-31"};
        monthsBroken = true;
      } else if (expected && (month->year != expected->year || month->month != expected->month)) {
        monthFault = WellFault{row.row, *monthColumn + 1,
                               monthText(*month) + " where " + monthText(*expected) + " follows; the months go one by one"};
        monthsBroken = true;
      } else {
        if (!firstInTable) firstInTable = month;
        expected = YearMonth{month->month == 11 ? month->year + 1 : month->year, (month->month + 1) % 12};
      }
    }
    if (oilColumn) {
      const std::string_view cell = row.cell(*oilColumn);
      const platform::NumberColumn& numbers = file->numbers(*oilColumn);
      const platform::Result<std::string> text = numbers.read(cell);
      if (isShutIn(cell, numbers)) {
        ++shutIns;
      } else if (!text) {
        oilFaults.push_back(WellFault{row.row, *oilColumn + 1, text.reason()});
      } else if (const std::optional<float> barrels = parseNumber(*text); barrels && *barrels < 0) {
        // An export's adjustment: no month produces less than nothing.
        oilFaults.push_back(
            WellFault{row.row, *oilColumn + 1, platform::csvQuoted(*text) + " barrels: a month's oil cannot be negative"});
      }
    }
  });
  out.faults = file->faults();
  // In an export of several wells, the months of one: the only well of its
  // column, or the one picked by name.
  if (const std::optional<WellFault>& fault = file->wellFault()) {
    out.faults.push_back(*fault);
    return out;
  }

  const platform::CsvTable& table = file->table();
  if (file->hasTable() && !oilColumn) {
    mapping.fault(table.header.row, 0,
                  "the months have no column '" + std::string(names::kOil) + "' (its columns: " + file->columnsFound() + ")");
  }
  if (monthFault) out.faults.push_back(*monthFault);

  mapping.key(waits::kTitleScreen.name);
  mapping.key(waits::kNoticeScreen.name);
  if (const Cell* cell = mapping.value(names::kOperator)) {
    if (cell->text == "0") {
      mapping.fault(cell->row, cell->column, "an operator of 0 ends the program");
    } else {
      mapping.line(waits::kOperator.name, *cell);
    }
  } else {
    mapping.tryingOnly(waits::kOperator.name, "-");
  }
  if (const Cell* cell = mapping.value(names::kWell)) {
    mapping.line(waits::kWell.name, *cell);
  } else if (file->wellFromColumn().row != 0) {
    mapping.line(waits::kWell.name, file->wellFromColumn());
  } else {
    mapping.tryingOnly(waits::kWell.name, "-");
  }

  const Cell* monthCell = mapping.value(names::kFirstMonth);
  std::optional<int> firstMonth;
  if (monthCell) {
    firstMonth = monthIndex(monthCell->text);
    if (!firstMonth) {
      mapping.fault(monthCell->row, monthCell->column,
                    platform::csvQuoted(monthCell->text) + " is no month; write Jan, Feb, ... Dec");
    } else {
      mapping.line(waits::kFirstMonth.name, *monthCell);
    }
  } else if (firstInTable) {
    const Cell derived{std::string(monthName(static_cast<float>(firstInTable->month))), 0, 0};
    firstMonth = firstInTable->month;
    mapping.line(waits::kFirstMonth.name, derived);
  } else {
    mapping.tryingOnly(waits::kFirstMonth.name, "Jan");
  }
  const Cell* yearCell = mapping.value(names::kFirstYear);
  std::optional<double> firstYear;
  if (yearCell) {
    firstYear = mapping.number(waits::kFirstYear.name, yearCell);
  } else if (firstInTable) {
    const Cell derived{std::to_string(firstInTable->year), 0, 0};
    firstYear = mapping.number(waits::kFirstYear.name, &derived);
  } else {
    mapping.tryingOnly(waits::kFirstYear.name, "90");
  }
  // Given twice, as values and by the table's first date, they must agree.
  if (firstInTable && firstMonth && firstYear && (monthCell || yearCell)) {
    const bool whole = std::floor(*firstYear) == *firstYear && std::fabs(*firstYear) < 1e9;
    const long year = whole ? fullYear(static_cast<long>(*firstYear)) : -1;
    if (*firstMonth != firstInTable->month || year != firstInTable->year) {
      const Cell& cell = monthCell ? *monthCell : *yearCell;
      mapping.fault(cell.row, cell.column,
                    "the first month is not the table's first, " + monthText(*firstInTable));
    }
  }
  // A value the file lacks has a stand-in in the run that tries the
  // values, so that the months after it are tried too: none of the
  // dialogue's rules ties a month to the economics.
  static constexpr std::array<std::string_view, 8> kStandIns = {"18.5", "0", "0", "1500", "0", "1", "1", "0.1"};
  for (std::size_t k = 0; k < kEconomics.size(); ++k) {
    const auto& [name, wait] = kEconomics[k];
    if (const Cell* cell = mapping.value(name)) {
      mapping.number(wait, cell);
    } else {
      mapping.tryingOnly(wait, std::string(kStandIns[k]));
    }
  }

  if (!file->hasTable() || !oilColumn) return out;
  if (months == 0) {
    mapping.fault(table.header.row, 0, "a table of months without a month");
    return out;
  }
  const Cell count{std::to_string(months), 0, 0};
  mapping.number(waits::kMonths.name, &count);
  out.faults.insert(out.faults.end(), oilFaults.begin(), oilFaults.end());
  // One month is refused as a count of months; more, with too few of oil,
  // would be refused only at the last month's wait.
  if (months >= 2 && months - shutIns < 2) {
    mapping.fault(table.header.row, 0,
                  std::string(months == shutIns ? "every month is shut in" : "one month of oil, the others shut in") +
                      " (0 or empty); the fits need two months of oil at least");
  }
  out.series.table = file->tablePlace();
  // The columns --csv writes itself; the others are kept beside them.
  std::vector<std::size_t> used = {*oilColumn};
  if (monthColumn) used.push_back(*monthColumn);
  if (const std::optional<std::size_t> label = file->column(names::kLabel)) used.push_back(*label);
  out.kept = file->kept(used);
  const platform::NumberColumn numbers = file->numbers(*oilColumn);
  out.series.columns.push_back(platform::WellSeriesColumn{
      *oilColumn, std::string(waits::kMonthOilBefore), std::string(waits::kMonthOilAfter), numbers, false,
      [numbers](std::string_view cell) -> std::optional<std::string> {
        if (!isShutIn(cell, numbers)) return std::nullopt;
        return std::string(waits::kShutIn);
      }});
  return out;
}

}  // namespace belko
