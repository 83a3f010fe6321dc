#include "gas/csv.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "gas/figures.h"
#include "gas/pressure.h"
#include "gas/projection.h"

namespace tarvo {

namespace {

// The header rows; "settled" is "no" for a tubing point whose gas column
// did not settle, whose bottom-hole pressure is then its last estimate.
constexpr const char* kPointsHeader[] = {"table",    "point",          "measured pressure psig",
                                         "bottom-hole pressure psia",  "Z", "P/Z psia",
                                         "cumulative mcf", "settled"};
constexpr const char* kLineHeader[] = {"table", "slope psia per mcf", "intercept psia", "gas in place mcf",
                                       "r squared", "note"};
constexpr const char* kProjectionHeader[] = {"table", "row", "P/Z psia", "cumulative mcf", "note"};
constexpr const char* kAbandonmentHeader[] = {"table", "abandonment pressure psia", "cumulative mcf", "note"};

// One record, its fields set down as they come.
class Record {
 public:
  explicit Record(std::ostream& csv) : csv_(csv) {}

  Record& text(std::string_view field) {
    separate();
    appendCsvField(line_, field);
    return *this;
  }
  Record& number(double value) {
    separate();
    appendCsvNumber(line_, value);
    return *this;
  }
  Record& count(long value) {
    separate();
    line_ += std::to_string(value);
    return *this;
  }
  Record& empty() { return text(""); }

  void end() {
    line_ += "\r\n";
    csv_ << line_;
  }

 private:
  void separate() {
    if (!first_) line_ += ',';
    first_ = false;
  }

  std::ostream& csv_;
  std::string line_;
  bool first_ = true;
};

template <std::size_t N>
void writeHeader(std::ostream& csv, const char* const (&names)[N]) {
  Record record(csv);
  for (const char* name : names) record.text(name);
  record.end();
}

double measuredPressure(const WellConditions& conditions, const PressurePoint& point) {
  return conditions.source == PressureSource::Tubing ? point.tubingPressure : point.bottomHolePressure;
}

void writePoints(std::ostream& csv, const GasWellStudy& study, const std::string& table) {
  writeHeader(csv, kPointsHeader);
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    Record(csv)
        .text(table)
        .count(k + 1)
        .number(measuredPressure(study.conditions, point))
        .number(absolutePressure(study.conditions, point.bottomHolePressure))
        .number(point.z)
        .number(point.pz)
        .number(point.cumulativeMcf)
        .text(point.bottomHoleSettled ? "yes" : "no")
        .end();
  }
}

// A line was fitted, though its projection may be too large to show.
bool hasLine(TrendStatus status) { return status == TrendStatus::Fitted || status == TrendStatus::BeyondRange; }

void writeLine(std::ostream& csv, const GasWellStudy& study, const std::string& table) {
  writeHeader(csv, kLineHeader);
  const PzTrendLine& line = study.trend;
  Record record(csv);
  record.text(table);
  if (hasLine(line.status)) {
    record.number(line.slope).number(line.intercept).number(line.gasInPlaceMcf).number(line.rSquared);
  } else {
    record.empty().empty().empty().empty();
  }
  record.text(missingProjectionText(line.status)).end();
}

class ProjectionTables : public ProjectionWriter {
 public:
  ProjectionTables(std::ostream& csv, int pass, double abandonmentPsia)
      : csv_(csv), projection_(format("projection pass %d", pass)), abandonment_(format("abandonment pass %d", pass)),
        abandonmentPsia_(abandonmentPsia) {
    writeHeader(csv_, kProjectionHeader);
  }

  void missing(std::string_view reason) override {
    Record(csv_).text(projection_).empty().empty().empty().text(reason).end();
    writeHeader(csv_, kAbandonmentHeader);
    Record(csv_).text(abandonment_).number(abandonmentPsia_).empty().text(reason).end();
  }

  void row(const ProjectionRow& row) override {
    Record(csv_).text(projection_).count(++rows_).number(row.pz).number(row.cumulativeMcf).empty().end();
  }

  void cut(std::string_view reason) override {
    Record(csv_).text(projection_).empty().empty().empty().text(reason).end();
  }

  void abandonment(double psia, double cumulativeMcf) override {
    writeHeader(csv_, kAbandonmentHeader);
    Record(csv_).text(abandonment_).number(psia).number(cumulativeMcf).empty().end();
  }

 private:
  std::ostream& csv_;
  const std::string projection_, abandonment_;
  const double abandonmentPsia_;
  long rows_ = 0;
};

}  // namespace

void appendCsvField(std::string& line, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += text;
    return;
  }
  line += '"';
  for (const char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void appendCsvNumber(std::string& line, double value) {
  if (!std::isfinite(value)) return;
  // to_chars in general form at 17 digits writes what printf's "%.17g" does.
  char text[32];
  const double noMinusZero = value == 0 ? 0.0 : value;
  const auto written = std::to_chars(text, text + sizeof text, noMinusZero, std::chars_format::general, 17);
  line.append(text, written.ptr);
}

std::string csvField(std::string_view text) {
  std::string field;
  appendCsvField(field, text);
  return field;
}

std::string csvNumber(double value) {
  std::string text;
  appendCsvNumber(text, value);
  return text;
}

void writePassTables(std::ostream& csv, const GasWellStudy& study, int pass) {
  writePoints(csv, study, format("points pass %d", pass));
  writeLine(csv, study, format("line pass %d", pass));
  ProjectionTables tables(csv, pass, study.request.abandonmentPsia);
  writeProjection(study, tables);
  csv.flush();
}

}  // namespace tarvo
