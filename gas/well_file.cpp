#include "gas/well_file.h"

#include <array>
#include <map>
#include <optional>

#include "gas/waits.h"
#include "platform/tables/csv_reader.h"
#include "platform/tables/well_groups.h"

namespace tarvo {

namespace {

namespace names = well_names;
using platform::csvName;
using platform::WellAnswer;
using platform::WellAnswers;
using platform::WellFault;

// A value's cell: its text and place.
struct Cell {
  std::string text;
  long row = 0;
  std::size_t column = 0;
};

constexpr std::array<std::string_view, 11> kValueNames = {
    names::kOperator, names::kWell,  names::kLocation, names::kCounty, names::kState, names::kMeasuredAt,
    names::kLiquids,  names::kDepth, names::kFormationTemperature,     names::kPressureBase,
    names::kAbandonmentPressure};


class Mapping {
 public:
  explicit Mapping(WellAnswers& out) : out_(out) {}

  void fault(long row, std::size_t column, std::string reason) {
    out_.faults.push_back(WellFault{row, column, std::move(reason)});
  }

  void values(const std::vector<platform::CsvRow>& rows) {
    for (const platform::CsvRow& row : rows) {
      const std::string name = csvName(row.cell(0));
      if (const auto seen = values_.find(name); seen != values_.end()) {
        fault(row.row, 1, platform::csvQuoted(row.cell(0)) + " given again (first in row " +
                              std::to_string(seen->second.row) + ")");
        continue;
      }
      values_[name] = Cell{std::string(platform::csvTrimmed(row.cell(1))), row.row, 2};
    }
  }

  const Cell* value(std::string_view name) const {
    const auto found = values_.find(csvName(name));
    return found == values_.end() ? nullptr : &found->second;
  }

  void line(std::string_view wait, const Cell* cell) {
    if (cell) out_.answers.push_back(WellAnswer{std::string(wait), cell->text, false, cell->row, cell->column, {}, false});
  }
  void tryingOnly(std::string_view wait, std::string text) {
    out_.answers.push_back(WellAnswer{std::string(wait), std::move(text), false, 0, 0, {}, true});
  }
  void key(std::string_view wait, char key, const Cell* cell) {
    out_.answers.push_back(
        WellAnswer{std::string(wait), std::string(1, key), true, cell ? cell->row : 0, cell ? cell->column : 0, {}, false});
  }
  // A number, as the file's own rule takes it; nothing when it is refused.
  void number(std::string_view wait, const Cell* cell) {
    if (!cell) return;
    const platform::Result<std::string> text = platform::csvNumberCell(cell->text);
    if (!text) return fault(cell->row, cell->column, text.reason());
    out_.answers.push_back(WellAnswer{std::string(wait), *text, false, cell->row, cell->column, {}, false});
  }

 private:
  WellAnswers& out_;
  std::map<std::string, Cell> values_;
};

// One of two words; nullopt (and a fault) for another.
std::optional<bool> choice(Mapping& mapping, const Cell& cell, std::string_view first, std::string_view second,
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
  Mapping mapping(out);
  const platform::Result<platform::CsvRows> rows = platform::readCsvRows(bytes);
  if (!rows) {
    mapping.fault(0, 0, rows.reason());
    return out;
  }
  const platform::Result<platform::CsvLayout> layout = platform::layoutCsv(*rows, isValueName, isResultTable);
  if (!layout) {
    mapping.fault(0, 0, layout.reason());
    return out;
  }
  mapping.values(layout->values);

  // In an export of several wells, the readings of one: the only well of
  // its column, or the one picked by name.
  const platform::CsvTable& table = layout->table;
  const std::optional<std::size_t> wellColumn = platform::wellColumn(table.header.cells);
  platform::WellGroups wells;
  std::vector<const platform::CsvRow*> readings;
  const std::string wantedWell = platform::wellKey(wellName);
  for (const platform::CsvRow& row : table.rows) {
    if (wellColumn) {
      const std::size_t group = wells.add(row.cell(*wellColumn), row.row);
      if (!wellName.empty() && wells.wells()[group].key != wantedWell) continue;
    }
    readings.push_back(&row);
  }
  platform::PickedWell picked;
  if (const auto pickFault = platform::pickWell(wells, wellColumn.has_value(), wellName, picked)) {
    mapping.fault(pickFault->row, pickFault->row != 0 && wellColumn ? *wellColumn + 1 : 0, pickFault->reason);
    return out;
  }
  const Cell wellFromColumn{picked.name, picked.firstRow, wellColumn ? *wellColumn + 1 : 0};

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
    if (!cell && name == names::kWell && !picked.name.empty()) cell = &wellFromColumn;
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

  if (!layout->hasTable()) return out;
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
  for (std::size_t k = 0; k < table.header.cells.size(); ++k) {
    for (Column& column : columns) {
      if (!column.at && csvName(table.header.cells[k]) == csvName(column.name)) column.at = k;
    }
  }
  const std::size_t before = out.faults.size();
  for (const Column& column : columns) {
    // Without a liquids answer the keyboard gives it, and takes the
    // liquids' values too when the file has no column for them.
    if (column.at || (column.withLiquids && liquids != true)) continue;
    mapping.fault(table.header.row, 0, "the readings have no column '" + std::string(column.name) + "'");
  }
  if (out.faults.size() > before) return out;
  if (readings.size() > kMostReadings) {
    mapping.fault(readings[kMostReadings]->row, 0,
                  "more than " + std::to_string(kMostReadings) + " readings (" + std::to_string(readings.size()) +
                      ")");
    return out;
  }
  if (readings.empty()) {
    mapping.fault(table.header.row, 0, "a table of readings without a reading");
    return out;
  }
  const Cell count{std::to_string(readings.size()), 0, 0};
  mapping.number(waits::kPointCount.name, &count);
  unsigned number = 0;
  for (const platform::CsvRow* reading : readings) {
    const platform::CsvRow& row = *reading;
    ++number;
    for (const Column& column : columns) {
      if (!column.at) continue;
      if (column.withLiquids && liquids == false) continue;
      const Cell cell{std::string(row.cell(*column.at)), row.row, *column.at + 1};
      mapping.number(waits::point(number, column.what).name, &cell);
    }
    // The dialogue refuses a reading as a whole with its last value.
    if (!out.answers.empty() && out.answers.back().row == row.row) {
      out.answers.back().refusedAs = "reading " + std::to_string(number);
    }
  }
  return out;
}

}  // namespace tarvo
