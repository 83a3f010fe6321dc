#include "gas/csv.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

#include "gas/figures.h"
#include "gas/pressure.h"
#include "gas/projection.h"
#include "gas/well_file.h"
#include "platform/tables/shortest_number.h"

namespace tarvo {

namespace {

// The header rows; "settled" is "no" for a tubing point whose gas column
// did not settle, whose bottom-hole pressure is then its last estimate.
constexpr const char* kPointsHeader[] = {"pass",    "point",          "measured pressure psig",
                                         "bottom-hole pressure psia",  "Z", "P/Z psia",
                                         "cumulative mcf", "settled"};
constexpr const char* kLineHeader[] = {"pass", "slope psia per mcf", "intercept psia", "gas in place mcf",
                                       "r squared", "note"};
constexpr const char* kProjectionHeader[] = {"pass", "row", "P/Z psia", "cumulative mcf", "note"};
constexpr const char* kAbandonmentHeader[] = {"pass", "abandonment pressure psia", "cumulative mcf", "note"};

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

// A table's name row and its header row.
template <std::size_t N>
void writeHeader(std::ostream& csv, const std::string& table, const char* const (&names)[N]) {
  Record(csv).text(table).end();
  Record record(csv);
  for (const char* name : names) record.text(name);
  record.end();
}

double measuredPressure(const WellConditions& conditions, const PressurePoint& point) {
  return conditions.source == PressureSource::Tubing ? point.tubingPressure : point.bottomHolePressure;
}

void writePoints(std::ostream& csv, const GasWellStudy& study, int pass) {
  writeHeader(csv, format("points pass %d", pass), kPointsHeader);
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    Record(csv)
        .count(pass)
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

void writeLine(std::ostream& csv, const GasWellStudy& study, int pass) {
  writeHeader(csv, format("line pass %d", pass), kLineHeader);
  const PzTrendLine& line = study.trend;
  Record record(csv);
  record.count(pass);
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
      : csv_(csv), pass_(pass), abandonment_(format("abandonment pass %d", pass)), abandonmentPsia_(abandonmentPsia) {
    writeHeader(csv_, format("projection pass %d", pass), kProjectionHeader);
  }

  void missing(std::string_view reason) override {
    Record(csv_).count(pass_).empty().empty().empty().text(reason).end();
    writeHeader(csv_, abandonment_, kAbandonmentHeader);
    Record(csv_).count(pass_).number(abandonmentPsia_).empty().text(reason).end();
  }

  void row(const ProjectionRow& row) override {
    Record(csv_).count(pass_).count(++rows_).number(row.pz).number(row.cumulativeMcf).empty().end();
  }

  void cut(std::string_view reason) override { Record(csv_).count(pass_).empty().empty().empty().text(reason).end(); }

  void abandonment(double psia, double cumulativeMcf) override {
    writeHeader(csv_, abandonment_, kAbandonmentHeader);
    Record(csv_).count(pass_).number(psia).number(cumulativeMcf).empty().end();
  }

 private:
  std::ostream& csv_;
  const int pass_;
  const std::string abandonment_;
  const double abandonmentPsia_;
  long rows_ = 0;
};

}  // namespace

void appendCsvField(std::string& line, std::string_view text) {
  // A blank at either end is quoted, to be kept when the file is read.
  const bool edgeBlank = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                           text.back() == '\t');
  if (!edgeBlank && text.find_first_of(",\"\r\n") == std::string_view::npos) {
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
  line += platform::shortestFixed(value);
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

void writeWellTables(std::ostream& csv, const GasWellStudy& study, const platform::WellKept* kept) {
  namespace names = well_names;
  const WellHeader& header = study.header;
  const WellConditions& conditions = study.conditions;
  const bool tubing = conditions.source == PressureSource::Tubing;
  const bool liquids = tubing && conditions.liquidsProduced;
  Record(csv).text(names::kOperator).text(header.operatorName).end();
  Record(csv).text(names::kWell).text(header.wellName).end();
  Record(csv).text(names::kLocation).text(header.location).end();
  Record(csv).text(names::kCounty).text(header.county).end();
  Record(csv).text(names::kState).text(header.state).end();
  Record(csv).text(names::kMeasuredAt).text(tubing ? names::kTubingHead : names::kFormation).end();
  if (tubing) Record(csv).text(names::kLiquids).text(liquids ? "yes" : "no").end();
  Record(csv).text(names::kDepth).number(conditions.depthFt).end();
  Record(csv).text(names::kFormationTemperature).number(conditions.formationTempF).end();
  Record(csv).text(names::kPressureBase).number(conditions.pressureBase).end();
  // A well file's named values that TARVO does not know, kept after its own.
  if (kept) {
    for (const auto& [name, value] : kept->values) Record(csv).text(name).text(value).end();
  }
  Record(csv).text(names::kReadingsTable).end();
  Record columns(csv);
  columns.text(names::kPressure).text(names::kTemperature).text(names::kProduction).text(names::kGasGravity);
  if (liquids) columns.text(names::kApiGravity).text(names::kGasFluidRatio);
  // A well file's columns that TARVO does not read, kept beside its own.
  const bool keeping = kept && !kept->columns.empty();
  if (keeping) {
    for (const std::string& name : kept->names) columns.text(name);
  }
  columns.end();
  std::optional<platform::WellKeptRows> keptRows;
  if (keeping) keptRows.emplace(*kept);
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    Record reading(csv);
    reading.number(tubing ? point.tubingPressure : point.bottomHolePressure)
        .number(point.wellheadTempF)
        .number(point.cumulativeMcf)
        .number(point.gasGravity);
    if (liquids) reading.number(point.apiGravity).number(point.gasFluidRatio);
    if (keptRows) {
      for (const std::string& cell : keptRows->next()) reading.text(cell);
    }
    reading.end();
  }
  csv.flush();
}

void writePassTables(std::ostream& csv, const GasWellStudy& study, int pass) {
  writePoints(csv, study, pass);
  writeLine(csv, study, pass);
  ProjectionTables tables(csv, pass, study.request.abandonmentPsia);
  writeProjection(study, tables);
  csv.flush();
}

}  // namespace tarvo
