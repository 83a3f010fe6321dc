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

// "Jan 90", as the row shows it, without the blanks around the year.
std::string monthLabel(float monthIndex, float yearNumber) {
  std::string year = numberText(yearNumber);
  year.erase(0, year.find_first_not_of(' '));
  year.erase(year.find_last_not_of(' ') + 1);
  return std::string(monthName(monthIndex)) + " " + year;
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
  if (!(yearNumber >= 0 && yearNumber <= 9999) || std::floor(yearNumber) != yearNumber) return {};
  const long year = fullYear(static_cast<long>(yearNumber));
  const int month = static_cast<int>(std::clamp(monthIndex, 0.0f, 11.0f)) + 1;
  char text[48];
  std::snprintf(text, sizeof text, "%04ld-%02d", year, month);
  return text;
}

CsvTables::CsvTables(std::ostream& out, const platform::WellKept* kept) : out_(out), csv_(out), kept_(kept) {}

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
    csv_.text(k < months.size() ? std::string_view(months[k]) : std::string_view())
        .text(monthLabel(monthIndex, yearNumber))
        .number(storedSingle(history.barrels[k]));
    if (keptRows) {
      for (const std::string& cell : keptRows->next()) csv_.text(cell);
    }
    csv_.end();
    stepMonth(monthIndex, yearNumber);
  }
  out_.flush();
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
  csv_.count(tables_)
      .text(isoMonth(h.monthIndex, h.yearNumber))
      .text(monthLabel(h.monthIndex, h.yearNumber))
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
  out_.flush();
}

}  // namespace belko
