/*
 * Turns the bytes of a well's CSV file into answers keyed by wait name, together with faults tied
 * to a row and column. readWellFile parses the bytes, then looks up each named value, takes it in
 * the dialogue's unit and appends it through one Answers object. The readings become a series of
 * columns, conversions and, where dates call for it, a row order. Order matters: the pressure
 * source and liquids decide which columns are needed, and the pressure base comes before the
 * pressures taken less it. Faults gather, and only some end the reading early.
 */
#include "gas/well_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>

#include "gas/waits.h"
#include "platform/base/utf8.h"
#include "platform/files/well_answer_log.h"
#include "platform/tables/column_names.h"
#include "platform/tables/csv_layout.h"
#include "platform/tables/date_text.h"
#include "platform/tables/shortest_number.h"
#include "platform/tables/units.h"
#include "platform/tables/well_mapping.h"

namespace tarvo {

namespace {

namespace names = well_names;
using platform::csvName;
using platform::WellAnswer;
using platform::WellAnswers;
using platform::WellFault;

using Cell = platform::WellCell;

constexpr std::array<std::string_view, 11> kValueNames = {
    names::kOperator, names::kWell,  names::kLocation, names::kCounty, names::kState, names::kMeasuredAt,
    names::kLiquids,  names::kDepth, names::kFormationTemperature,     names::kPressureBase,
    names::kAbandonmentPressure};

// The name must come in csvName's form already, since only the known names are converted here; the
// same holds for isValueName.
bool isColumnName(std::string_view name) {
  for (const std::string_view known : {names::kPressure, names::kTemperature, names::kProduction, names::kGasGravity,
                                       names::kApiGravity, names::kGasFluidRatio}) {
    if (csvName(known) == name) return true;
  }
  return false;
}

// The answers given and the faults found, in the order the dialogue asks.
class Answers : public platform::WellAnswerLog {
 public:
  using WellAnswerLog::WellAnswerLog;
  using WellAnswerLog::line;
  // A value the file does not give adds no answer and no fault, so its wait is left to the
  // keyboard.
  void line(std::string_view wait, const Cell* cell) {
    if (cell) line(wait, *cell);
  }
  // Without a cell the answer carries row 0 and column 0, as for the start screens, which nothing
  // in the file answers.
  void key(std::string_view wait, char key, const Cell* cell) {
    out_.answers.push_back(WellAnswer{std::string(wait), std::string(1, key), true, cell ? cell->row : 0,
                                      cell ? cell->column : 0, {}, false, false});
  }
  using WellAnswerLog::number;
  // A value's number in the unit its name gives ("Depth (m)"), taken in
  // the dialogue's: the figure given, or nullopt (and a fault).
  // A gauge pressure in psia is taken less the well's pressure base.
  std::optional<double> number(std::string_view wait, std::string_view name, platform::Quantity quantity,
                               std::optional<double> pressureBase = std::nullopt) {
    const Cell* cell = file_.value(name);
    if (!cell) return std::nullopt;
    const std::string_view written = file_.valueName(name);
    const platform::Result<platform::UnitConversion> unit =
        platform::unitConversion(quantity, platform::splitUnit(written).unit);
    // The unit is judged before the figure, and its fault points at column 1, where a named
    // value's line has its name and unit.
    if (!unit) {
      fault(cell->row, 1, unit.reason());
      return std::nullopt;
    }
    if (unit->pressureBase != 0 && !pressureBase) {
      fault(cell->row, 1,
            "a pressure in " + unit->unit + " needs the well's '" + std::string(well_names::kPressureBase) +
                "' to be taken as psig, and the file does not give it");
      return std::nullopt;
    }
    std::optional<std::string> text = file_.number(*cell, out_.faults);
    if (!text) return std::nullopt;
    // A figure already in the dialogue's unit keeps its text as read; only a converted one is
    // written anew. With a pressure base of 14.7, an abandonment pressure of 114.7 psia is given
    // as 100 psig.
    if (unit->converts()) {
      *text = unit->text(std::strtod(text->c_str(), nullptr), pressureBase.value_or(0));
      converted(written, *unit);
    }
    give(wait, *text, *cell);
    return std::strtod(text->c_str(), nullptr);
  }
  // A part of the line that says what the file's units were taken as.
  void converted(std::string_view written, const platform::UnitConversion& unit) {
    const std::string name(platform::splitUnit(written).name);
    std::string part = name;
    if (!part.empty()) part[0] = platform::asciiLower(part[0]);
    told(part + " from " + platform::csvQuoted(platform::csvTrimmed(written)) + " converted to " + unit.asked);
  }
  // Parts are joined by a comma and a blank, with none before the first.
  void told(std::string part) { out_.summary += (out_.summary.empty() ? "" : ", ") + part; }
};

// One of two words; nullopt (and a fault) for another.
std::optional<bool> choice(Answers& mapping, const Cell& cell, std::string_view first, std::string_view second,
                           std::string_view name) {
  // Both sides go through csvName, so case and blanks do not matter: "Tubing Head" is taken as
  // "tubing head".
  const std::string word = csvName(cell.text);
  if (word == csvName(first)) return true;
  if (word == csvName(second)) return false;
  mapping.fault(cell.row, cell.column,
                platform::csvQuoted(cell.text) + " for " + std::string(name) + "; write " + std::string(first) + " or " +
                    std::string(second));
  return std::nullopt;
}

}  // namespace

bool isValueName(std::string_view name) {
  for (const std::string_view known : kValueNames) {
    if (csvName(known) == name) return true;
  }
  return false;
}

bool isResultTable(std::string_view name) {
  // Only the start is compared, so a pass number may follow: "linepass3" is cut to its first 8
  // characters, "linepass". A name shorter than the prefix is compared whole and does not match.
  for (const std::string_view table : {"pointspass", "linepass", "projectionpass", "abandonmentpass"}) {
    if (name.substr(0, table.size()) == table) return true;
  }
  return false;
}

WellAnswers readWellFile(std::string_view bytes, std::string_view wellName) {
  WellAnswers out;
  const platform::Result<platform::WellMapping> file =
      platform::WellMapping::read(bytes, platform::WellNames{isValueName, isResultTable, isColumnName}, wellName);
  // With no parsed file there is no cell to point at, so the fault has row 0 and column 0.
  if (!file) {
    out.faults.push_back(WellFault{0, 0, file.reason()});
    return out;
  }
  out.faults = file->faults();
  // Only the values are taken now, so that a return before the table is read still carries them;
  // the columns to keep are known once the series has its own.
  out.kept.values = file->kept({}).values;
  Answers mapping(out, *file);

  // In an export of several wells, the readings of one: the only well of
  // its column, or the one picked by name.
  if (const std::optional<WellFault>& fault = file->wellFault()) {
    out.faults.push_back(*fault);
    return out;
  }
  const Cell& wellFromColumn = file->wellFromColumn();

  // The start screens are shown, not waited at.
  mapping.key(waits::kDisclaimer.name, ' ', nullptr);
  mapping.key(waits::kTitleScreen.name, ' ', nullptr);
  const std::array<std::pair<std::string_view, std::string_view>, 5> header = {{{waits::kOperator.name, names::kOperator},
                                                                                 {waits::kWell.name, names::kWell},
                                                                                 {waits::kLocation.name, names::kLocation},
                                                                                 {waits::kCounty.name, names::kCounty},
                                                                                 {waits::kState.name, names::kState}}};
  for (const auto& [wait, name] : header) {
    const Cell* cell = mapping.value(name);
    // The file's own well value goes before the name from a well column; row 0 there means that no
    // such column gave one.
    if (!cell && name == names::kWell && wellFromColumn.row != 0) cell = &wellFromColumn;
    if (cell && wait == waits::kOperator.name && cell->text.empty()) {
      mapping.fault(cell->row, cell->column, "no operator name (an empty one ends the program)");
      continue;
    }
    mapping.line(wait, cell);
    // The call above does nothing for a null cell, so a wait gets either the file's line or this
    // entry, not both.
    if (!cell) mapping.tryingOnly(wait, "-");
  }

  // Three states: true for tubing head, false for formation, and empty when the file gives no
  // usable answer. The tests below tell empty from false.
  std::optional<bool> tubing;
  if (const Cell* cell = mapping.value(names::kMeasuredAt)) {
    tubing = choice(mapping, *cell, names::kTubingHead, names::kFormation, names::kMeasuredAt);
    if (tubing) mapping.key(waits::kPressureSource.name, *tubing ? '2' : '1', cell);
  }
  std::optional<bool> liquids;
  if (const Cell* cell = mapping.value(names::kLiquids)) {
    liquids = choice(mapping, *cell, "yes", "no", names::kLiquids);
    // Formation pressures with liquids "yes" contradict each other. The answer is dropped, and the
    // formation rule below then sets liquids to false.
    if (liquids && *liquids && tubing && !*tubing) {
      mapping.fault(cell->row, cell->column, "liquids are asked of tubing head pressures only");
      // Formation with "no" falls through both branches: it is no fault, but no key is given
      // either, because the dialogue does not ask about liquids there.
      liquids = std::nullopt;
    } else if (liquids && (!tubing || *tubing)) {
      mapping.key(waits::kLiquids.name, *liquids ? 'y' : 'n', cell);
    }
  }
  // From here formation counts as no liquids, so the API gravity and gas-fluid ratio columns are
  // neither demanded nor read.
  if (tubing && !*tubing) liquids = false;
  mapping.number(waits::kDepth.name, names::kDepth, platform::Quantity::length);
  mapping.number(waits::kFormationTemperature.name, names::kFormationTemperature, platform::Quantity::temperature);
  const std::optional<double> pressureBase =
      mapping.number(waits::kPressureBase.name, names::kPressureBase, platform::Quantity::absolutePressure);
  mapping.number(waits::kAbandonmentPressure.name, names::kAbandonmentPressure, platform::Quantity::gaugePressure,
                 pressureBase);

  if (!file->hasTable()) return out;
  const platform::CsvTable& table = file->table();
  // The columns by name: the first of each name.
  struct Column {
    // The name finds the column in the file, while the text in "what" ends the wait's name, as in
    // "point 3 gas gravity", and so must agree with the point waits.
    std::string_view name;
    const char* what;  // of the point's wait
    bool withLiquids;
    platform::Quantity quantity;
    std::optional<std::size_t> at;
  };
  // The rows stand in the order the dialogue asks at each point, and the series keeps that order
  // whatever the order of the file's columns.
  std::array<Column, 6> columns = {{{names::kPressure, "pressure", false, platform::Quantity::gaugePressure, {}},
                                    {names::kTemperature, "temperature", false, platform::Quantity::temperature, {}},
                                    {names::kProduction, "production", false, platform::Quantity::gasVolume, {}},
                                    {names::kGasGravity, "gas gravity", false, platform::Quantity::gasGravity, {}},
                                    {names::kApiGravity, "fluid gravity", true, platform::Quantity::apiGravity, {}},
                                    {names::kGasFluidRatio, "gas/fluid ratio", true, platform::Quantity::gasFluidRatio,
                                     {}}}};
  for (Column& column : columns) column.at = file->column(column.name);
  // Faults found earlier, such as a bad depth, must not stop the table from being checked. Only a
  // count raised by the loop below does, after it has named every missing column.
  const std::size_t before = out.faults.size();
  for (const Column& column : columns) {
    // Without a liquids answer the keyboard gives it, and takes the
    // liquids' values too when the file has no column for them.
    if (column.at || (column.withLiquids && liquids != true)) continue;
    mapping.fault(table.header.row, 0,
                  "the readings have no column '" + std::string(column.name) + "' (its columns: " + file->columnsFound() + ")");
  }
  if (out.faults.size() > before) return out;
  const std::size_t readings = file->rowCount();
  // 36 readings pass and 37 do not.
  if (readings > kMostReadings) {
    mapping.fault(file->rowNumber(kMostReadings), 0,
                  "more than " + std::to_string(kMostReadings) + " readings (" + std::to_string(readings) + ")");
    return out;
  }
  if (readings == 0) {
    mapping.fault(table.header.row, 0, "a table of readings without a reading");
    return out;
  }
  // A formation temperature that puts every reading outside the equations
  // is asked again: a refusal then is the temperature's.
  out.askedAgain.emplace_back(waits::kFormationTemperatureAgain.name, waits::kFormationTemperature.name);
  // The count is worked out from the rows and stands in no cell, hence row 0 and column 0.
  const Cell count{std::to_string(readings), 0, 0};
  mapping.number(waits::kPointCount.name, &count);
  // The readings are answers of a series, read again from the bytes; here
  // only their cells' faults are kept.
  platform::WellSeries& series = out.series;
  series.table = file->tablePlace();
  series.rowRefusedAs = "reading ";
  // An index into series.columns, not into the file's: with pressure and temperature before it,
  // production is 2 wherever the file has it.
  std::optional<std::size_t> productionAt;  // of the series' columns
  for (const Column& column : columns) {
    if (!column.at) continue;
    // An empty answer is not equal to false, so liquids columns stay in while the question is
    // open. Below, !liquids is true only for that empty state, not for "no".
    if (column.withLiquids && liquids == false) continue;
    // Asked only when the liquids are, which the keyboard may yet say not.
    platform::WellSeriesColumn answers{*column.at, "point ", std::string(" ") + column.what,
                                       file->numbers(*column.at), column.withLiquids && !liquids, nullptr, {}};
    // The figures in the unit of the column's header, taken in the dialogue's.
    const std::string& header = table.header.cells[*column.at];
    // Or on a units row under the header, when the header gives none.
    std::string_view unitText = platform::splitUnit(header).unit;
    const platform::CsvRow* unitsRow = file->unitsRow();
    // A unit in the header wins; the units row is looked at only when the header gives none and
    // the row's cell does.
    const bool unitFromRow = unitText.empty() && unitsRow && !platform::unitOfCell(unitsRow->cell(*column.at)).empty();
    if (unitFromRow) unitText = platform::unitOfCell(unitsRow->cell(*column.at));
    const platform::Result<platform::UnitConversion> unit = platform::unitConversion(column.quantity, unitText);
    if (!unit) {
      // Column indexes count from 0 and fault columns from 1. The column still joins the series
      // after a unit fault, so its cells are checked too.
      mapping.fault(unitFromRow ? unitsRow->row : table.header.row, *column.at + 1, unit.reason());
    } else if (unit->pressureBase != 0 && !pressureBase) {
      mapping.fault(table.header.row, *column.at + 1,
                    "pressures in " + unit->unit + " need the well's '" + std::string(names::kPressureBase) +
                        "' to be taken as psig, and the file does not give it");
    } else if (unit->converts()) {
      // The conversion and the base are captured by value because the series uses them after this
      // function has returned. The base falls back to 0 only for units that need none, as the
      // branch above catches the others.
      answers.figure = [conversion = *unit, base = pressureBase.value_or(0)](const std::string& figure) {
        return conversion.text(std::strtod(figure.c_str(), nullptr), base);
      };
      mapping.converted(unitFromRow ? header + " (" + unit->unit + ")" : header, *unit);
    }
    // Taken before the push, the size is the index the column is about to get.
    if (column.quantity == platform::Quantity::gasVolume) productionAt = series.columns.size();
    series.columns.push_back(std::move(answers));
  }
  // The readings in date order where a column gives their dates.
  std::optional<std::size_t> dateColumn;
  for (std::size_t k = 0; k < table.header.cells.size() && !dateColumn; ++k) {
    const platform::ColumnKind kind = platform::columnName(table.header.cells[k]).kind;
    if (kind == platform::ColumnKind::date || kind == platform::ColumnKind::month) dateColumn = k;
  }
  // The columns --csv writes itself; the others (the date among them) are
  // kept beside them, their rows in the readings' order.
  std::vector<std::size_t> used;
  for (const platform::WellSeriesColumn& column : series.columns) used.push_back(column.column);
  out.kept = file->kept(used);
  platform::DateColumn dates;
  std::vector<platform::CsvRowReader::Place> places;
  std::vector<std::optional<double>> production;  // of each row, as written; nullopt where refused
  // One pass fills places, dates and production, which therefore share the same row index; the
  // sort and the production check below rely on that.
  file->forEachRow([&](const platform::CsvRow& row) {
    places.push_back(platform::CsvRowReader::Place{row.at, row.row});
    if (dateColumn) dates.add(row.cell(*dateColumn));
    for (std::size_t k = 0; k < series.columns.size(); ++k) {
      const platform::WellSeriesColumn& column = series.columns[k];
      // The text serves to find faults; only production is kept, to be compared from row to row.
      const platform::Result<std::string> text = column.numbers.read(row.cell(column.column));
      if (!text) mapping.fault(row.row, column.column + 1, text.reason());
      if (k == productionAt) {
        production.push_back(text ? std::optional<double>(std::strtod(text->c_str(), nullptr)) : std::nullopt);
      }
    }
  });
  // order[k] is the file row that comes k-th, at first the file's own order.
  std::vector<std::size_t> order(places.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (dateColumn) {
    const platform::DateColumn::Reading reading = dates.read();
    for (const platform::DateColumn::Fault& fault : reading.faults) {
      mapping.fault(places[fault.cell].row, *dateColumn + 1, fault.reason);
    }
    // A date that cannot be read leaves no order to trust, so neither the sort nor the production
    // check is tried.
    if (!reading.faults.empty()) return out;
    // Months are compared first, then days. Being stable, the sort leaves readings of the same
    // date in the file's order.
    std::stable_sort(order.begin(), order.end(), [&reading](std::size_t a, std::size_t b) {
      if (reading.months[a] != reading.months[b]) return reading.months[a] < reading.months[b];
      return reading.days[a] < reading.days[b];
    });
    // Still 0, 1, 2 means the dates changed nothing, and the series' order stays empty. Three rows
    // written newest first give 2, 1, 0, and their places are listed in that order.
    if (!std::is_sorted(order.begin(), order.end())) {
      for (const std::size_t k : order) series.order.push_back(places[k]);
      // The kept columns take the same order, so each row's extra cells stay with its reading.
      out.kept.order = series.order;
      mapping.told("readings put in date order from " +
                   platform::csvQuoted(platform::csvTrimmed(table.header.cells[*dateColumn])));
    }
  }
  // A cumulative production falls from one reading to the next only when
  // the readings are out of order.
  if (productionAt && production.size() == order.size()) {
    for (std::size_t k = 1; k < order.size(); ++k) {
      const std::optional<double> before = production[order[k - 1]], now = production[order[k]];
      // A refused cell is empty and both pairs it belongs to are skipped; equal figures pass. For
      // 100, 250, 240 the fault comes at the third, as 240 is below 250.
      if (!before || !now || *now >= *before) continue;
      const std::size_t column = series.columns[*productionAt].column;
      mapping.fault(places[order[k]].row, column + 1,
                    "the cumulative production falls from " + platform::shortestFixed(*before) + " in row " +
                        std::to_string(places[order[k - 1]].row) + " to " + platform::shortestFixed(*now) +
                        (dateColumn ? "" : "; the readings go oldest first (newest first?)"));
      // One fall is enough: a file written newest first would otherwise bring a fault for nearly
      // each row.
      break;
    }
  }
  return out;
}

}  // namespace tarvo
