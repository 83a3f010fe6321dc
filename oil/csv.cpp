#include "oil/csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include "oil/calendar.h"
#include "oil/fit.h"
#include "oil/number_text.h"
#include "oil/single.h"
#include "oil/table.h"

namespace belko {

namespace {

constexpr std::string_view kRecordEnd = "\r\n";
constexpr std::string_view kHeader =
    "table,row,month on the curve,barrels,net cash flow,discounted value,a,b";
constexpr std::string_view kTotalRow = "total";
constexpr std::array<std::string_view, 2> kEquationRows = {"Y = a * X^b", "Y = a * e^(b * X)"};
constexpr std::array<std::string_view, 2> kCurveNames = {"hyperbolic", "exponential"};

// "Jan 90", as the row shows it, without the blanks around the year.
std::string monthLabel(const ProductionHistory& history) {
  std::string year = numberText(history.yearNumber);
  year.erase(0, year.find_first_not_of(' '));
  year.erase(year.find_last_not_of(' ') + 1);
  return std::string(monthName(history.monthIndex)) + " " + year;
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string exactNumber(float value) {
  if (!std::isfinite(value)) value = toSingle(value);
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

CsvTables::CsvTables(std::ostream& out) : out_(out) {
  out_ << kHeader << kRecordEnd;
  out_.flush();
}

TableSink& CsvTables::startTable(DeclineCurve curve, StoppingRule rule) {
  curve_ = curve;
  name_ = "projection " + std::to_string(++tables_) +
          (rule == StoppingRule::EconomicLimit ? " economic limit " : " ") + std::string(forCurve(curve, kCurveNames));
  return *this;
}

void CsvTables::monthRow(const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  record({monthLabel(records.history), exactNumber(p.curveX), exactNumber(p.monthBarrels),
          exactNumber(p.monthDollars), exactNumber(p.monthDiscounted), "", ""});
}

// The period lines are sums of the months before them: a spreadsheet makes
// its own.
void CsvTables::periodLine(PeriodKind, const PeriodSums&) {}

void CsvTables::stopLine(const TableStop& stop) { record({stopLineText(stop), "", "", "", "", "", ""}); }

void CsvTables::finishTable(const BelkoRecords& records) {
  const ProjectionState& p = records.projection;
  record({std::string(kTotalRow), "", exactNumber(p.cumBarrels), exactNumber(p.cumDollars),
          exactNumber(p.cumDiscounted), "", ""});
  const float slope = curve_ == DeclineCurve::Hyperbolic ? records.fit.hyperbolicExponent : records.fit.exponentialRate;
  record({std::string(forCurve(curve_, kEquationRows)), "", "", "", "", exactNumber(curveFactor(records.fit, curve_)),
          exactNumber(slope)});
  out_.flush();
}

void CsvTables::record(std::initializer_list<std::string> fields) {
  std::string line = csvField(name_);
  for (const std::string& field : fields) {
    line += ',';
    line += csvField(field);
  }
  line += kRecordEnd;
  out_ << line;
}

}  // namespace belko
