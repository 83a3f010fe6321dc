#include "oil/csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "oil/calendar.h"
#include "oil/economics.h"
#include "oil/fit.h"
#include "oil/number_text.h"
#include "oil/single.h"
#include "oil/table.h"
#include "oil/well_file.h"
#include "platform/tables/csv_writer.h"
#include "platform/tables/shortest_number.h"

namespace belko {

namespace {

namespace names = well_names;

constexpr std::string_view kTotalRow = "total";
constexpr std::array<std::string_view, 2> kEquationRows = {"Y = a * X^b", "Y = a * e^(b * X)"};
constexpr std::array<std::string_view, 2> kCurveNames = {"hyperbolic", "exponential"};
// The eight economic values by their names, in kEconomicValues' order.
constexpr std::array<std::string_view, 8> kEconomicNames = {
    names::kOilPrice,     names::kPriceChange,           names::kSeveranceTax,     names::kExpense,
    names::kExpenseChange, names::kDivisionOrderInterest, names::kWorkingInterest, names::kDiscountRate};

// Room for a month's ISO text ("1990-01") or its label ("Dec -1.5E+07").
using MonthChars = std::array<char, 32>;

// The digits of a number from 0 to 10^width - 1, zeros in front, at `at`.
char* setDigits(char* at, long number, int width) {
  for (int k = width; k-- > 0; number /= 10) at[k] = static_cast<char>('0' + number % 10);
  return at + width;
}

// A month's texts are a year's part and a month's: the year's is worked out
// once for all the months of a year.

// The ISO month's year and its dash ("1990-"), a two-digit year read as a
// spreadsheet reads one; empty for a year that is not a whole number from 0
// to 9999.
std::string isoYearPart(float yearNumber) {
  if (!(yearNumber >= 0 && yearNumber <= 9999) || std::floor(yearNumber) != yearNumber) return {};
  std::string part(5, '-');
  setDigits(part.data(), fullYear(static_cast<long>(yearNumber)), 4);
  return part;
}

// The label's year as the row shows it, without the blanks around it, after
// the blank that parts it from the month (" 90").
std::string labelYearPart(float yearNumber) {
  NumberChars number;
  const std::string_view year = numberTextIn(number, yearNumber);
  const size_t first = year.find_first_not_of(' ');
  if (first == std::string_view::npos) return " ";
  std::string part = " ";
  part += year.substr(first, year.find_last_not_of(' ') + 1 - first);
  return part;
}

// The ISO month ("1990-01") in the room; empty without its year.
std::string_view isoMonthIn(MonthChars& room, std::string_view yearPart, float monthIndex) {
  if (yearPart.empty()) return {};
  const int month = static_cast<int>(std::clamp(monthIndex, 0.0f, 11.0f)) + 1;
  setDigits(std::copy(yearPart.begin(), yearPart.end(), room.data()), month, 2);
  return std::string_view(room.data(), yearPart.size() + 2);
}

// "Jan 90", as the row shows it, in the room.
std::string_view monthLabelIn(MonthChars& room, std::string_view yearPart, float monthIndex) {
  const std::string_view name = monthName(monthIndex);
  char* const end = std::copy(yearPart.begin(), yearPart.end(), std::copy(name.begin(), name.end(), room.data()));
  return std::string_view(room.data(), static_cast<size_t>(end - room.data()));
}

// What a single holds as BELKO stores it: no infinity, and 0 for no value.
float storedSingle(float value) { return std::isfinite(value) ? value : toSingle(value); }

}  // namespace

std::string exactNumber(float value) {
  std::string text;
  platform::appendShortestNumber(text, storedSingle(value));
  return text;
}

std::string isoMonth(float monthIndex, float yearNumber) {
  MonthChars room;
  return std::string(isoMonthIn(room, isoYearPart(yearNumber), monthIndex));
}

CsvTables::CsvTables(std::ostream& out, const platform::WellKept* kept) : csv_(out, platform::CsvWriter::kFileGather), kept_(kept) {}

void CsvTables::line(std::initializer_list<std::string_view> fields) { line(fields, {}); }

void CsvTables::line(std::initializer_list<std::string_view> fields, const std::vector<std::string>& more) {
  for (const std::string_view field : fields) csv_.text(field);
  for (const std::string& field : more) csv_.text(field);
  csv_.end();
}

void CsvTables::writeWell(const BelkoRecords& records) {
  const WellEconomics& economics = records.economics;
  const ProductionHistory& history = records.history;
  // The first month as typed where it names one ("JAN"), so that the file
  // shows the screens as typed; else the month it stood for.
  ProductionHistory month = history;
  month.monthIndex = -1;
  parseMonthName(history.firstMonthText, month);
  const bool named = month.monthIndex >= 0;
  if (!named) {
    // The cursor stayed where it was: the month the typed ones led from.
    long first = (static_cast<long>(history.firstProjectedMonthIndex) - static_cast<long>(history.barrels.size())) % 12;
    month.monthIndex = static_cast<float>(first < 0 ? first + 12 : first);
  }
  line({names::kOperator, economics.operatorName});
  line({names::kWell, economics.wellName});
  line({names::kFirstMonth, named ? std::string_view(history.firstMonthText) : monthName(month.monthIndex)});
  csv_.text(names::kFirstYear).number(storedSingle(history.firstYear)).end();
  for (std::size_t k = 0; k < kEconomicValues.size(); ++k) {
    csv_.text(kEconomicNames[k]).number(storedSingle(economics.*kEconomicValues[k].typed)).end();
  }
  // A well file's named values that BELKO does not know, kept after its own.
  if (kept_) {
    for (const auto& [name, value] : kept_->values) line({name, value});
  }
  line({names::kProductionTable});
  // A well file's columns that BELKO does not read, kept beside its own.
  const bool keeping = kept_ && !kept_->columns.empty();
  line({names::kMonth, names::kLabel, names::kOil}, keeping ? kept_->names : std::vector<std::string>{});
  std::optional<platform::WellKeptRows> keptRows;
  if (keeping) keptRows.emplace(*kept_);
  float monthIndex = month.monthIndex;
  float yearNumber = history.firstYear;
  // The months counted on from the first one's full year, so that they go
  // one by one across a two-digit year's turn (Dec 29, Jan 30 are 2029-12,
  // 2030-01; Dec 99, Jan 100 are 1999-12, 2000-01), as the well file
  // reader wants them; all empty when one of them is no calendar month.
  std::vector<std::string> months;
  if (const std::string first = isoMonth(monthIndex, yearNumber); !first.empty()) {
    const long year = std::strtol(first.c_str(), nullptr, 10);
    const long startMonth = std::strtol(first.c_str() + 5, nullptr, 10) - 1;
    for (std::size_t k = 0; k < history.barrels.size(); ++k) {
      const long at = startMonth + static_cast<long>(k);
      if (year + at / 12 > 9999) {
        months.clear();
        break;
      }
      char text[48];
      std::snprintf(text, sizeof text, "%04ld-%02ld", year + at / 12, at % 12 + 1);
      months.push_back(text);
    }
  }
  for (std::size_t k = 0; k < history.barrels.size(); ++k) {
    MonthChars label;
    csv_.text(k < months.size() ? std::string_view(months[k]) : std::string_view())
        .text(monthLabelIn(label, labelYearPart(yearNumber), monthIndex))
        .number(storedSingle(history.barrels[k]));
    if (keptRows) {
      for (const std::string& cell : keptRows->next()) csv_.text(cell);
    }
    csv_.end();
    stepMonth(monthIndex, yearNumber);
  }
  csv_.flush();
}

TableSink& CsvTables::startTable(DeclineCurve curve, StoppingRule rule, const BelkoRecords& records) {
  curve_ = curve;
  const std::string number = std::to_string(++tables_);
  line({"projection " + number + " economics"});
  line({"projection", kEconomicNames[0], kEconomicNames[1], kEconomicNames[2], kEconomicNames[3],
        kEconomicNames[4], kEconomicNames[5], kEconomicNames[6], kEconomicNames[7]});
  csv_.text(number);
  for (const auto& value : kEconomicValues) csv_.number(storedSingle(records.economics.*value.typed));
  csv_.end();
  line({"projection " + number + (rule == StoppingRule::EconomicLimit ? " economic limit " : " ") +
        std::string(forCurve(curve, kCurveNames))});
  line({"projection", "month", "label", "month on the curve", "barrels", "net cash flow", "discounted value", "a",
        "b"});
  return *this;
}

void CsvTables::monthRow(const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  const ProductionHistory& h = records.history;
  if (!(h.yearNumber == rowYear_)) {
    rowYear_ = h.yearNumber;
    rowIsoYear_ = isoYearPart(h.yearNumber);
    rowLabelYear_ = labelYearPart(h.yearNumber);
  }
  MonthChars iso, label;
  csv_.count(tables_)
      .text(isoMonthIn(iso, rowIsoYear_, h.monthIndex))
      .text(monthLabelIn(label, rowLabelYear_, h.monthIndex))
      .number(storedSingle(p.curveX))
      .number(storedSingle(p.monthBarrels))
      .number(storedSingle(p.monthDollars))
      .number(storedSingle(p.monthDiscounted))
      .empty()
      .empty()
      .end();
}

// The period lines are sums of the months before them: a spreadsheet makes
// its own.
void CsvTables::periodLine(PeriodKind, const PeriodSums&) {}

void CsvTables::stopLine(const TableStop& stop) {
  csv_.count(tables_).empty().text(stopLineText(stop)).empty().empty().empty().empty().empty().empty().end();
}

void CsvTables::finishTable(const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  csv_.count(tables_).empty().text(kTotalRow).empty();
  csv_.number(storedSingle(p.cumBarrels)).number(storedSingle(p.cumDollars)).number(storedSingle(p.cumDiscounted));
  csv_.empty().empty().end();
  const float slope = curve_ == DeclineCurve::Hyperbolic ? records.fit.hyperbolicExponent : records.fit.exponentialRate;
  csv_.count(tables_).empty().text(forCurve(curve_, kEquationRows)).empty().empty().empty().empty();
  csv_.number(storedSingle(curveFactor(records.fit, curve_))).number(storedSingle(slope)).end();
  csv_.flush();
}

}  // namespace belko
