/*
 * Writes a study as CSV records: first the well's named values and readings, then the tables of a
 * pass. The readings go out as they were typed, in gauge pressure, while the points table adds the
 * absolute bottom-hole pressure, Z and P/Z worked out from them. PassTables writes the points, the
 * line and the projection's header in its constructor, so the study's points and trend must be
 * computed before it is made. The projection's walk then calls its methods, which add the rows and
 * the abandonment table.
 */
#include "gas/csv.h"

#include <optional>
#include <ostream>

#include "gas/figures.h"
#include "gas/pressure.h"
#include "gas/projection.h"
#include "gas/well_file.h"
#include "platform/tables/csv_writer.h"
#include "platform/tables/shortest_number.h"

namespace tarvo {

namespace {

// The header rows; "settled" is "no" for a tubing point whose gas column
// did not settle, whose bottom-hole pressure is then its last estimate.
constexpr const char* kPointsHeader[] = {"pass",    "point",          "measured pressure psig",
                                         "bottom-hole pressure psia",  "Z", "P/Z psia",
                                         "cumulative mcf", "settled"};
// A record must have as many fields as its header: the pass, four figures and the note. writeLine
// fills absent figures with empty fields to keep the note in the sixth column.
constexpr const char* kLineHeader[] = {"pass", "slope psia per mcf", "intercept psia", "gas in place mcf",
                                       "r squared", "note"};
// row(), cut() and missing() must each write these five fields, so a change here needs the same
// change in all three.
constexpr const char* kProjectionHeader[] = {"pass", "row", "P/Z psia", "cumulative mcf", "note"};
constexpr const char* kAbandonmentHeader[] = {"pass", "abandonment pressure psia", "cumulative mcf", "note"};

// A table's name row and its header row.
template <std::size_t N>
void writeHeader(platform::CsvWriter& csv, const std::string& table, const char* const (&names)[N]) {
  // The table's name is a record of one field, ahead of the column names.
  csv.text(table).end();
  for (const char* name : names) csv.text(name);
  csv.end();
}

// For a tubing point the bottom-hole pressure is a computed figure, so the typed one is taken from
// tubingPressure.
double measuredPressure(const WellConditions& conditions, const PressurePoint& point) {
  return conditions.source == PressureSource::Tubing ? point.tubingPressure : point.bottomHolePressure;
}

void writePoints(platform::CsvWriter& csv, const GasWellStudy& study, int pass) {
  writeHeader(csv, format("points pass %d", pass), kPointsHeader);
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    csv.count(pass)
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

void writeLine(platform::CsvWriter& csv, const GasWellStudy& study, int pass) {
  writeHeader(csv, format("line pass %d", pass), kLineHeader);
  const PzTrendLine& line = study.trend;
  csv.count(pass);
  // The status is tested rather than the figures, so a line whose projection is beyond range still
  // shows its slope and intercept.
  if (hasLine(line.status)) {
    csv.number(line.slope).number(line.intercept).number(line.gasInPlaceMcf).number(line.rSquared);
  } else {
    csv.empty().empty().empty().empty();
  }
  csv.text(missingProjectionText(line.status)).end();
}

}  // namespace

std::string csvNumber(double value) {
  std::string text;
  platform::appendShortestNumber(text, value);
  return text;
}

void writeWellTables(std::ostream& out, const GasWellStudy& study, const platform::WellKept* kept) {
  platform::CsvWriter csv(out, platform::CsvWriter::kFileGather);
  namespace names = well_names;
  const WellHeader& header = study.header;
  const WellConditions& conditions = study.conditions;
  const bool tubing = conditions.source == PressureSource::Tubing;
  // Liquids count just for tubing readings. With formation pressures the flag is ignored, and
  // neither the liquids record nor the two liquid columns are written.
  const bool liquids = tubing && conditions.liquidsProduced;
  csv.text(names::kOperator).text(header.operatorName).end();
  csv.text(names::kWell).text(header.wellName).end();
  csv.text(names::kLocation).text(header.location).end();
  csv.text(names::kCounty).text(header.county).end();
  csv.text(names::kState).text(header.state).end();
  csv.text(names::kMeasuredAt).text(tubing ? names::kTubingHead : names::kFormation).end();
  if (tubing) csv.text(names::kLiquids).text(liquids ? "yes" : "no").end();
  csv.text(names::kDepth).number(conditions.depthFt).end();
  csv.text(names::kFormationTemperature).number(conditions.formationTempF).end();
  csv.text(names::kPressureBase).number(conditions.pressureBase).end();
  // A well file's named values that TARVO does not know, kept after its own.
  if (kept) {
    for (const auto& [name, value] : kept->values) csv.text(name).text(value).end();
  }
  csv.text(names::kReadingsTable).end();
  // These headings set the field order for the readings below: four columns, two more with
  // liquids, then the kept ones. The loop must add its fields under the same conditions and in the
  // same order.
  csv.text(names::kPressure).text(names::kTemperature).text(names::kProduction).text(names::kGasGravity);
  if (liquids) csv.text(names::kApiGravity).text(names::kGasFluidRatio);
  // A well file's columns that TARVO does not read, kept beside its own.
  const bool keeping = kept && !kept->columns.empty();
  if (keeping) {
    for (const std::string& name : kept->names) csv.text(name);
  }
  csv.end();
  // Made once before the loop, so that each call of next() moves one kept row on, in step with the
  // readings. Making it inside the loop would start again at the first row.
  std::optional<platform::WellKeptRows> keptRows;
  if (keeping) keptRows.emplace(*kept);
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    csv.number(tubing ? point.tubingPressure : point.bottomHolePressure)
        .number(point.wellheadTempF)
        .number(point.cumulativeMcf)
        .number(point.gasGravity);
    if (liquids) csv.number(point.apiGravity).number(point.gasFluidRatio);
    if (keptRows) {
      for (const std::string& cell : keptRows->next()) csv.text(cell);
    }
    csv.end();
  }
  // A pass's tables go through another CsvWriter, so the records gathered here must reach the
  // stream before that one writes to it.
  csv.flush();
}

// The abandonment table's name and pressure are stored now because missing() needs both and is
// handed just a reason.
PassTables::PassTables(std::ostream& out, const GasWellStudy& study, int pass)
    : csv_(out, platform::CsvWriter::kFileGather),
      pass_(pass),
      abandonment_(format("abandonment pass %d", pass)),
      abandonmentPsia_(study.request.abandonmentPsia) {
  writePoints(csv_, study, pass);
  writeLine(csv_, study, pass);
  writeHeader(csv_, format("projection pass %d", pass), kProjectionHeader);
}

// Closes both tables when there is no projection: the reason becomes the note of the one
// projection record and of the abandonment record. The requested pressure is still shown there,
// with the cumulative left empty.
void PassTables::missing(std::string_view reason) {
  csv_.count(pass_).empty().empty().empty().text(reason).end();
  writeHeader(csv_, abandonment_, kAbandonmentHeader);
  csv_.count(pass_).number(abandonmentPsia_).empty().text(reason).end();
  csv_.flush();
}

// The count is raised before it is written, so the rows are numbered from 1.
void PassTables::row(const ProjectionRow& row) {
  csv_.count(pass_).count(++rows_).number(row.pz).number(row.cumulativeMcf).empty().end();
}

// Adds a note record to the projection table and leaves it at that; opening the abandonment table
// and flushing are left to abandonment().
void PassTables::cut(std::string_view reason) { csv_.count(pass_).empty().empty().empty().text(reason).end(); }

void PassTables::abandonment(double psia, double cumulativeMcf) {
  writeHeader(csv_, abandonment_, kAbandonmentHeader);
  csv_.count(pass_).number(psia).number(cumulativeMcf).empty().end();
  csv_.flush();
}

void writePassTables(std::ostream& out, const GasWellStudy& study, int pass) {
  // The constructor has already written the points, the line and the projection header when the
  // walk starts, which puts the rows under the right header.
  PassTables tables(out, study, pass);
  writeProjection(study, tables);
}

}  // namespace tarvo
