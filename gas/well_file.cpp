#include "gas/well_file.h"

#include <array>
#include <map>
#include <optional>

#include "gas/waits.h"
#include "platform/tables/csv_layout.h"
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

bool isColumnName(std::string_view name) {
  for (const std::string_view known : {names::kPressure, names::kTemperature, names::kProduction, names::kGasGravity,
                                       names::kApiGravity, names::kGasFluidRatio}) {
    if (csvName(known) == name) return true;
  }
  return false;
}

// The answers given and the faults found, in the order the dialogue asks.
class Answers {
 public:
  Answers(WellAnswers& out, const platform::WellMapping& file) : out_(out), file_(file) {}

  void fault(long row, std::size_t column, std::string reason) {
    out_.faults.push_back(WellFault{row, column, std::move(reason)});
  }
  const Cell* value(std::string_view name) const { return file_.value(name); }

  void line(std::string_view wait, const Cell* cell) {
    if (cell) out_.answers.push_back(WellAnswer{std::string(wait), cell->text, false, cell->row, cell->column, {}, false, false});
  }
  void tryingOnly(std::string_view wait, std::string text) {
    out_.answers.push_back(WellAnswer{std::string(wait), std::move(text), false, 0, 0, {}, true, false});
  }
  void key(std::string_view wait, char key, const Cell* cell) {
    out_.answers.push_back(WellAnswer{std::string(wait), std::string(1, key), true, cell ? cell->row : 0,
                                      cell ? cell->column : 0, {}, false, false});
  }
  // A number, as the file's own rule takes it; nothing when it is refused.
  void number(std::string_view wait, const Cell* cell) {
    if (!cell) return;
    const std::optional<std::string> text = file_.number(*cell, out_.faults);
    if (text) out_.answers.push_back(WellAnswer{std::string(wait), *text, false, cell->row, cell->column, {}, false, false});
  }

 private:
  WellAnswers& out_;
  const platform::WellMapping& file_;
};

// One of two words; nullopt (and a fault) for another.
std::optional<bool> choice(Answers& mapping, const Cell& cell, std::string_view first, std::string_view second,
                           std::string_view name) {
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
  for (const std::string_view table : {"pointspass", "linepass", "projectionpass", "abandonmentpass"}) {
    if (name.substr(0, table.size()) == table) return true;
  }
  return false;
}

WellAnswers readWellFile(std::string_view bytes, std::string_view wellName) {
  WellAnswers out;
  const platform::Result<platform::WellMapping> file =
      platform::WellMapping::read(bytes, platform::WellNames{isValueName, isResultTable, isColumnName}, wellName);
  if (!file) {
    out.faults.push_back(WellFault{0, 0, file.reason()});
    return out;
  }
  out.faults = file->faults();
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
    if (!cell && name == names::kWell && wellFromColumn.row != 0) cell = &wellFromColumn;
    if (cell && wait == waits::kOperator.name && cell->text.empty()) {
      mapping.fault(cell->row, cell->column, "no operator name (an empty one ends the program)");
      continue;
    }
    mapping.line(wait, cell);
    if (!cell) mapping.tryingOnly(wait, "-");
  }

  std::optional<bool> tubing;
  if (const Cell* cell = mapping.value(names::kMeasuredAt)) {
    tubing = choice(mapping, *cell, names::kTubingHead, names::kFormation, names::kMeasuredAt);
    if (tubing) mapping.key(waits::kPressureSource.name, *tubing ? '2' : '1', cell);
  }
  std::optional<bool> liquids;
  if (const Cell* cell = mapping.value(names::kLiquids)) {
    liquids = choice(mapping, *cell, "yes", "no", names::kLiquids);
    if (liquids && *liquids && tubing && !*tubing) {
      mapping.fault(cell->row, cell->column, "liquids are asked of tubing head pressures only");
      liquids = std::nullopt;
    } else if (liquids && (!tubing || *tubing)) {
      mapping.key(waits::kLiquids.name, *liquids ? 'y' : 'n', cell);
    }
  }
  if (tubing && !*tubing) liquids = false;
  mapping.number(waits::kDepth.name, mapping.value(names::kDepth));
  mapping.number(waits::kFormationTemperature.name, mapping.value(names::kFormationTemperature));
  mapping.number(waits::kPressureBase.name, mapping.value(names::kPressureBase));
  mapping.number(waits::kAbandonmentPressure.name, mapping.value(names::kAbandonmentPressure));

  if (!file->hasTable()) return out;
  const platform::CsvTable& table = file->table();
  // The columns by name: the first of each name.
  struct Column {
    std::string_view name;
    const char* what;  // of the point's wait
    bool withLiquids;
    std::optional<std::size_t> at;
  };
  std::array<Column, 6> columns = {{{names::kPressure, "pressure", false, {}},
                                    {names::kTemperature, "temperature", false, {}},
                                    {names::kProduction, "production", false, {}},
                                    {names::kGasGravity, "gas gravity", false, {}},
                                    {names::kApiGravity, "fluid gravity", true, {}},
                                    {names::kGasFluidRatio, "gas/fluid ratio", true, {}}}};
  for (Column& column : columns) column.at = file->column(column.name);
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
  const Cell count{std::to_string(readings), 0, 0};
  mapping.number(waits::kPointCount.name, &count);
  // The readings are answers of a series, read again from the bytes; here
  // only their cells' faults are kept.
  platform::WellSeries& series = out.series;
  series.table = file->tablePlace();
  series.rowRefusedAs = "reading ";
  for (const Column& column : columns) {
    if (!column.at) continue;
    if (column.withLiquids && liquids == false) continue;
    // Asked only when the liquids are, which the keyboard may yet say not.
    series.columns.push_back(platform::WellSeriesColumn{*column.at, "point ", std::string(" ") + column.what,
                                                        file->numbers(*column.at), column.withLiquids && !liquids, {}});
  }
  std::vector<std::size_t> used;
  for (const platform::WellSeriesColumn& column : series.columns) used.push_back(column.column);
  out.kept = file->kept(used);
  file->forEachRow([&](const platform::CsvRow& row) {
    for (const platform::WellSeriesColumn& column : series.columns) {
      const platform::Result<std::string> text = column.numbers.read(row.cell(column.column));
      if (!text) mapping.fault(row.row, column.column + 1, text.reason());
    }
  });
  return out;
}

}  // namespace tarvo
