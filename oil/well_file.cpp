#include "oil/well_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "oil/calendar.h"
#include "oil/typed_input.h"
#include "oil/waits.h"
#include "platform/files/well_answer_log.h"
#include "platform/tables/column_names.h"
#include "platform/tables/csv_layout.h"
#include "platform/tables/date_text.h"
#include "platform/tables/month_order.h"
#include "platform/tables/shortest_number.h"
#include "platform/tables/units.h"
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
  // And the months' and oil's names as exports give them (proddate, oilvolume).
  const platform::ColumnKind kind = platform::columnName(name).kind;
  return kind == platform::ColumnKind::date || kind == platform::ColumnKind::month ||
         kind == platform::ColumnKind::year || kind == platform::ColumnKind::oil;
}


// The sign of a number as the column reads it, as the dialogue takes it
// (parseNumber): -1, 0 or 1, or nullopt for no number. A decimal of 30
// characters at most, without an exponent, with a digit other than 0 is
// told by its sign alone: its single lies between 1e-29 and 1e30, never
// zero and never out of range. Parsing each month of a long history would
// be the most of its check.
std::optional<int> signOf(std::string_view number) {
  if (number.size() <= 30) {
    std::size_t at = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
    bool point = false, nonZero = false;
    for (; at < number.size(); ++at) {
      const char c = number[at];
      if (c >= '0' && c <= '9') {
        nonZero = nonZero || c != '0';
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (at == number.size() && nonZero) return number[0] == '-' ? -1 : 1;
  }
  const std::optional<float> barrels = parseNumber(number);
  if (!barrels) return std::nullopt;
  return *barrels == 0 ? 0 : *barrels < 0 ? -1 : 1;
}

// A month of no oil: an empty cell, or a number that is zero as the
// dialogue takes it (0, -0, 1e-50, 0,0 in a decimal-comma file). It is
// shut in. The cell's number as the column reads it is given, read once.
bool isShutIn(std::string_view cell, const platform::Result<std::string>& text) {
  if (platform::csvTrimmed(cell).empty()) return true;
  return text && signOf(*text) == 0;
}


// What the table's rows give: its months (from a date column, or a Year and
// a Month column) in time order, and its oil column with its unit.
struct TableMonths {
  std::optional<std::size_t> monthColumn, yearColumn, oilColumn;
  std::optional<platform::CalendarMonth> first;  // the oldest month
  long firstRow = 0;                             // its row
  std::size_t count = 0;                         // months, those left out included
  platform::WellTablePlace rows;                 // a units row under the header left out
  std::vector<platform::CsvRowReader::Place> order;  // empty: the file's order
  platform::UnitConversion oilUnit;
  std::vector<WellFault> oilFaults;
  std::size_t shutIns = 0;  // rows of no oil (0 or empty); months left out are shut in too
  std::string summary;  // what was taken from where, when not the dialogue's own names and units
};

TableMonths readMonths(const platform::WellMapping& file, std::vector<WellFault>& faults) {
  TableMonths months;
  months.rows = file.tablePlace();
  if (!file.hasTable()) return months;
  const std::vector<std::string>& header = file.table().header.cells;
  const long headerRow = file.table().header.row;
  std::optional<std::size_t> dateColumn, monthOfYear, yearColumn;
  std::string oilUnit;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const platform::ColumnName name = platform::columnName(header[k]);
    if (!dateColumn && name.kind == platform::ColumnKind::date) dateColumn = k;
    if (!monthOfYear && name.kind == platform::ColumnKind::month) monthOfYear = k;
    if (!yearColumn && name.kind == platform::ColumnKind::year) yearColumn = k;
    if (!months.oilColumn && name.kind == platform::ColumnKind::oil) {
      months.oilColumn = k;
      oilUnit = name.unit;
    }
  }
  // A Year and a Month column give the months when no column gives dates.
  const bool yearAndMonth = !dateColumn && yearColumn && monthOfYear;
  if (!dateColumn) dateColumn = monthOfYear;
  months.monthColumn = dateColumn;
  if (yearAndMonth) months.yearColumn = yearColumn;
  const std::size_t dateAt = dateColumn.value_or(0);

  platform::DateColumn dates;
  std::vector<platform::CalendarMonth> pairs;  // of a Year and a Month column
  // A units row under the header gives the unit the header does not.
  const platform::CsvRow* unitsRow = file.unitsRow();
  if (unitsRow && months.oilColumn && oilUnit.empty()) {
    oilUnit = std::string(platform::unitOfCell(unitsRow->cell(*months.oilColumn)));
  }
  const bool unitFromRow =
      unitsRow && months.oilColumn && !oilUnit.empty() && platform::columnName(header[*months.oilColumn]).unit.empty();
  bool anyDate = false;
  std::size_t pairFaults = 0;
  // The figure as the dialogue is given it, in its own unit.
  const platform::Result<platform::UnitConversion> unit =
      platform::unitConversion(platform::Quantity::oilVolume, oilUnit);
  file.forEachRow([&](const platform::CsvRow& row) {
    if (yearAndMonth) {
      const platform::Result<std::int32_t> year = platform::yearOfCell(row.cell(*yearColumn));
      const platform::Result<std::int32_t> month = platform::monthOfCell(row.cell(*monthOfYear));
      // The first ten told: columns with more are wrong throughout.
      if (!year && ++pairFaults <= 10) faults.push_back(WellFault{row.row, *yearColumn + 1, year.reason()});
      if (!month && ++pairFaults <= 10) faults.push_back(WellFault{row.row, *monthOfYear + 1, month.reason()});
      pairs.push_back(year && month ? platform::CalendarMonth{*year, *month} : platform::CalendarMonth{0, 0});
      anyDate = true;
    } else if (dateColumn) {
      const std::string_view cell = row.cell(*dateColumn);
      anyDate = anyDate || !platform::csvTrimmed(cell).empty();
      dates.add(cell);
    }
    if (months.oilColumn) {
      const std::string_view cell = row.cell(*months.oilColumn);
      const platform::Result<std::string> text = file.numbers(*months.oilColumn).read(cell);
      // Shut in as isShutIn tells it, the sign found once.
      const bool blank = platform::csvTrimmed(cell).empty();
      const std::optional<int> sign = !blank && text ? signOf(*text) : std::nullopt;
      if (blank || sign == 0) {
        ++months.shutIns;
      } else if (!text) {
        months.oilFaults.push_back(WellFault{row.row, *months.oilColumn + 1, text.reason()});
      } else if (sign == -1) {
        // An export's adjustment: no month produces less than nothing.
        months.oilFaults.push_back(WellFault{row.row, *months.oilColumn + 1,
                                             platform::csvQuoted(*text) + " barrels: a month's oil cannot be negative"});
      } else if (unit) {
        // Each month tried here by the rule of its wait, as the dialogue
        // would take it: the run that tries the values goes no further
        // than the first month (WellSeries::triedAsRead).
        std::string converted;
        if (unit->converts()) converted = unit->text(std::strtod(text->c_str(), nullptr));
        const std::string& figure = unit->converts() ? converted : *text;
        const NumberOrWord taken = numberOrWord(figure, productionRefusal, waits::kShutIn, {});
        if (!taken.taken) {
          months.oilFaults.push_back(WellFault{row.row, *months.oilColumn + 1,
                                               platform::csvQuoted(figure) + " is refused: " + std::string(taken.told)});
        }
      }
    }
  });
  months.count = months.rows.rows;

  std::vector<std::string> taken;  // the summary's parts
  auto quoted = [](std::string_view text) { return platform::csvQuoted(platform::csvTrimmed(text)); };
  if (months.oilColumn) {
    if (!unit) {
      faults.push_back(WellFault{unitFromRow ? unitsRow->row : headerRow, *months.oilColumn + 1, unit.reason()});
    } else {
      months.oilUnit = *unit;
      const bool ownName = csvName(header[*months.oilColumn]) == csvName(names::kOil) && !unitFromRow;
      if (!ownName || unit->converts()) {
        std::string part = "oil from " + quoted(header[*months.oilColumn]);
        if (unitFromRow) part += " in " + unit->unit + " (the row under the header)";
        if (unit->converts()) part += " converted to " + unit->asked;
        taken.push_back(part);
      }
    }
  }

  // A column of months left empty, as --csv writes it for a first year
  // that is no calendar year (99.5, 10000), gives no months: they follow
  // from the first month and year.
  if (dateColumn && anyDate) {
    std::vector<platform::CalendarMonth> rowMonths;  // a row each
    std::string order;
    if (yearAndMonth) {
      rowMonths = std::move(pairs);
    } else {
      platform::DateColumn::Reading reading = dates.read();
      for (const platform::DateColumn::Fault& fault : reading.faults) {
        faults.push_back(WellFault{file.rowNumber(fault.cell), dateAt + 1, fault.reason});
      }
      rowMonths = std::move(reading.months);
      order = reading.order;
    }
    dates = platform::DateColumn();
    const bool refused = std::any_of(rowMonths.begin(), rowMonths.end(),
                                     [](const platform::CalendarMonth& month) { return month.month == 0; });
    if (!refused) {
      const bool ownName = !yearAndMonth && (csvName(header[dateAt]) == csvName(names::kMonth) ||
                                             csvName(header[dateAt]) == csvName(names::kDate));
      if (!ownName || !order.empty()) {
        std::string part = "months from " + (yearAndMonth ? quoted(header[*yearColumn]) + " and " : std::string()) +
                           quoted(header[dateAt]);
        if (!order.empty()) part += ", read " + order;
        taken.insert(taken.begin(), part);
      }
      // Oldest first and one by one, as most files are: nothing more is
      // held. Otherwise the rows' places, to read them in time order.
      bool oneByOne = true;
      for (std::size_t k = 1; k < rowMonths.size() && oneByOne; ++k) {
        oneByOne = rowMonths[k].ordinal() == rowMonths[k - 1].ordinal() + 1;
      }
      if (oneByOne) {
        months.first = rowMonths.front();
        months.firstRow = months.rows.from.row;
      } else {
        std::vector<platform::DatedRow> dated;
        std::vector<platform::CsvRowReader::Place> places;
        dated.reserve(rowMonths.size());
        places.reserve(rowMonths.size());
        file.forEachRow([&](const platform::CsvRow& row) {
          if (dated.size() == rowMonths.size()) return;
          dated.push_back(platform::DatedRow{rowMonths[dated.size()], row.row});
          places.push_back(platform::CsvRowReader::Place{row.at, row.row});
        });
        rowMonths = {};
        const platform::MonthOrder ordered = platform::orderMonths(dated);
        for (const platform::MonthOrder::Fault& fault : ordered.faults) {
          faults.push_back(WellFault{fault.row, dateAt + 1, fault.reason});
        }
        if (ordered.faults.empty() && !ordered.months.empty()) {
          months.first = ordered.first;
          months.firstRow = dated[ordered.months.front()].row;
          months.count = ordered.months.size();
          for (const std::size_t row : ordered.months) {
            months.order.push_back(row == platform::MonthOrder::kMissing
                                       ? platform::CsvRowReader::Place{platform::WellSeries::kGap, 0}
                                       : places[row]);
          }
          if (ordered.reordered) {
            taken.push_back(std::string("rows put in time order") +
                            (ordered.newestFirst ? " (the file is newest first)" : ""));
          }
          if (ordered.missingCount() > 0) taken.push_back(ordered.missingText() + ": shut in");
        }
      }
    }
  }
  for (const std::string& part : taken) months.summary += (months.summary.empty() ? "" : ", ") + part;
  return months;
}

// The answers given and the faults found, in the order the dialogue asks.
class Answers : public platform::WellAnswerLog {
 public:
  using WellAnswerLog::WellAnswerLog;
  void key(std::string_view wait) {
    out_.answers.push_back(WellAnswer{std::string(wait), " ", true, 0, 0, {}, false, false});
  }
};

// The month index of a month's name, or nullopt.
std::optional<int> monthIndex(std::string_view text) {
  ProductionHistory probe;
  // -1 marks "not found": it is still there after the call if parseMonthName set no index.
  probe.monthIndex = -1;
  parseMonthName(text, probe);
  if (probe.monthIndex < 0) return std::nullopt;
  return static_cast<int>(probe.monthIndex);
}

}  // namespace

// Tells layoutCsv which names belong to single values. Only the known names go through csvName
// here, so the name passed in must already be in that form to match.
bool isValueName(std::string_view name) {
  for (const std::string_view known : {names::kOperator, names::kWell, names::kFirstMonth, names::kFirstYear}) {
    if (csvName(known) == name) return true;
  }
  for (const auto& [known, wait] : kEconomics) {
    if (csvName(known) == name) return true;
  }
  return false;
}

// Compares the first 10 characters, the length of "projection", so a longer name with that
// beginning counts too; a shorter name just fails to match.
bool isResultTable(std::string_view name) { return name.substr(0, 10) == "projection"; }

// Two-figure years turn over at 30: 30 becomes 1930, 99 becomes 1999, 29 becomes 2029. Others,
// such as 1990, come back unchanged.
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
  // In an export of several wells, the months of one: the only well of its
  // column, or the one picked by name.
  if (const std::optional<WellFault>& fault = file->wellFault()) {
    out.faults = file->faults();
    out.faults.push_back(*fault);
    return out;
  }
  const platform::CsvTable& table = file->table();
  TableMonths months = readMonths(*file, out.faults);
  const std::optional<std::size_t> oilColumn = months.oilColumn;
  const std::optional<platform::CalendarMonth> firstInTable = months.first;
  out.faults.insert(out.faults.begin(), file->faults().begin(), file->faults().end());
  if (file->hasTable() && !oilColumn) {
    mapping.fault(table.header.row, 0,
                  "the months have no column '" + std::string(names::kOil) + "' (its columns: " + file->columnsFound() + ")");
  }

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
    const Cell derived{std::string(monthName(static_cast<float>(firstInTable->month - 1))), 0, 0};
    firstMonth = firstInTable->month - 1;
    mapping.line(waits::kFirstMonth.name, derived);
  } else {
    mapping.tryingOnly(waits::kFirstMonth.name, "Jan");
  }
  const Cell* yearCell = mapping.value(names::kFirstYear);
  std::optional<double> firstYear;
  if (yearCell) {
    firstYear = mapping.number(waits::kFirstYear.name, yearCell);
  } else if (firstInTable && firstInTable->year < 100) {
    // The dialogue takes every year below 100 as two digits (0 is 2000).
    mapping.fault(months.firstRow, *months.monthColumn + 1,
                  "the year " + platform::monthText(*firstInTable).substr(0, 4) + " is taken as " +
                      std::to_string(fullYear(firstInTable->year)) + " by BELKO's two-digit years; it has no year " +
                      "before 100");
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
    if (*firstMonth != firstInTable->month - 1 || year != firstInTable->year) {
      const Cell& cell = monthCell ? *monthCell : *yearCell;
      mapping.fault(cell.row, cell.column,
                    "the first month is not the table's first, " + platform::monthText(*firstInTable));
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
  if (months.count == 0) {
    mapping.fault(table.header.row, 0, "a table of months without a month");
    return out;
  }
  const Cell count{std::to_string(months.count), 0, 0};
  mapping.number(waits::kMonths.name, &count);
  out.faults.insert(out.faults.end(), months.oilFaults.begin(), months.oilFaults.end());
  // One month is refused as a count of months; more, with too few of oil,
  // would be refused only at the last month's wait.
  const std::size_t ofOil = months.rows.rows - months.shutIns;
  if (months.count >= 2 && ofOil < 2) {
    mapping.fault(table.header.row, 0,
                  std::string(ofOil == 0 ? "every month is shut in" : "one month of oil, the others shut in") +
                      " (0 or empty); the fits need two months of oil at least");
  }
  out.series.table = months.rows;
  out.series.order = std::move(months.order);
  out.series.gapAnswer = std::string(waits::kShutIn);
  out.series.triedAsRead = true;  // by readMonths
  // The columns --csv writes itself; the others are kept beside them, their
  // rows in the months' order.
  std::vector<std::size_t> used = {*oilColumn};
  for (const std::optional<std::size_t>& column : {months.monthColumn, months.yearColumn, file->column(names::kLabel)}) {
    if (column) used.push_back(*column);
  }
  out.kept = file->kept(used);
  out.kept.order = out.series.order;
  const platform::NumberColumn numbers = file->numbers(*oilColumn);
  platform::WellSeriesColumn oil{*oilColumn, std::string(waits::kMonthOilBefore), std::string(waits::kMonthOilAfter),
                                 numbers, false,
                                 [](std::string_view cell,
                                    const platform::Result<std::string>& number) -> std::optional<std::string> {
                                   if (!isShutIn(cell, number)) return std::nullopt;
                                   return std::string(waits::kShutIn);
                                 },
                                 {}};
  if (months.oilUnit.converts()) {
    oil.figure = [conversion = months.oilUnit](const std::string& figure) {
      return conversion.text(std::strtod(figure.c_str(), nullptr));
    };
  }
  out.series.columns.push_back(std::move(oil));
  out.summary = std::move(months.summary);
  return out;
}

}  // namespace belko
