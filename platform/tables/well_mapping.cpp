#include "platform/tables/well_mapping.h"

#include <algorithm>

#include "platform/tables/units.h"

namespace platform {

WellTableRows::WellTableRows(const WellTablePlace& place)
    : place_(&place), reader_(place.bytes, place.separator, place.from) {}

const CsvRow* WellTableRows::next() {
  if (given_ >= place_->rows) return nullptr;
  for (;;) {
    const Result<bool> read = reader_.next(row_);
    if (!read || !*read) return nullptr;
    if (!place_->wellColumn || wellKey(row_.cell(*place_->wellColumn)) == place_->wellKey) break;
  }
  ++given_;
  row_.cells.resize(place_->width);
  return &row_;
}

bool isWorkbook(std::string_view bytes) {
  // A ZIP archive (.xlsx, .ods) or a compound document (.xls).
  return bytes.starts_with("PK\x03\x04") || bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

namespace {

// A row of units under the header (",BBL,MCF,BBL", "(yyyy-mm),(bbl)"): no
// cell a number or a date, and units for two columns at least (or the one
// of a table of one), so that a month shut in beside a remark is no units.
bool isUnitsRow(const CsvRow& row, std::size_t width) {
  std::size_t units = 0;
  for (const std::string& cell : row.cells) {
    if (csvBlank(cell)) continue;
    ++units;
    if (csvNumberCell(cell)) return false;
    for (std::size_t k = 0; k + 1 < cell.size(); ++k) {
      if (cell[k] >= '0' && cell[k] <= '9' && cell[k + 1] >= '0' && cell[k + 1] <= '9') return false;
    }
  }
  return units > 0 && units >= std::min<std::size_t>(2, width);
}

// A spreadsheet's row of totals ("Total", "Sum", "Grand total" first).
bool isTotalRow(const CsvRow& row) {
  for (const std::string& cell : row.cells) {
    if (csvBlank(cell)) continue;
    std::string name = csvName(cell);
    if (!name.empty() && name.back() == ':') name.pop_back();
    return name == "total" || name == "totals" || name == "sum" || name == "grandtotal";
  }
  return false;
}

}  // namespace

Result<WellMapping> WellMapping::read(std::string_view bytes, const WellNames& names, std::string_view wellName) {
  if (isWorkbook(bytes)) return Failure{"a spreadsheet workbook: save it as CSV UTF-8 (comma or semicolon)"};
  // The separator judged once for every reading of the bytes below; the
  // layout checks the bytes as it reads them.
  const char separator = csvSeparatorAfterMark(bytes);
  WellMapping mapping;
  bool first = true;
  bool unitsLooked = false;
  CsvRowReader::Place last;  // the last row, to tell a row of totals there
  mapping.place_.separator = bytes.starts_with("\xEF\xBB\xBF") ? csvSeparator(bytes) : separator;
  NumberColumn fileNumbers(mapping.place_.separator);  // every number cell of the file
  // In an export of several wells, the rows of the well picked by name;
  // the wells are told apart by their column, so that one well's rows
  // never run on into another's.
  std::optional<std::size_t> wellColumnAt;
  bool wellColumnLooked = false;
  WellGroups wells;
  const std::string wantedWell = wellKey(wellName);
  auto tableRow = [&](const CsvTable& table, const CsvRow& row) {
    if (!wellColumnLooked) {
      wellColumnLooked = true;
      wellColumnAt = wellColumn(table.header.cells);
    }
    if (wellColumnAt) {
      const std::size_t group = wells.add(row.cell(*wellColumnAt), row.row);
      if (!wellName.empty() && wells.wells()[group].key != wantedWell) return;
    }
    if (!unitsLooked) {
      unitsLooked = true;
      if (isUnitsRow(row, table.header.cells.size())) {
        mapping.unitsRow_ = row;
        return;
      }
    }
    last = CsvRowReader::Place{row.at, row.row};
    if (first) {
      first = false;
      mapping.place_.from = CsvRowReader::Place{row.at, row.row};
      mapping.place_.width = table.header.cells.size();
      mapping.numbers_.clear();
    }
    if (mapping.numbers_.empty()) mapping.numbers_.assign(table.header.cells.size(), NumberColumn(mapping.place_.separator));
    ++mapping.place_.rows;
    // The file's number cells are its columns': fileNumbers sees them all
    // at once below.
    for (std::size_t k = 0; k < row.cells.size() && k < mapping.numbers_.size(); ++k) mapping.numbers_[k].see(row.cells[k]);
  };
  Result<CsvLayout> layout = layoutCsv(bytes, separator, names.isValueName, names.isResultTable, tableRow, names.isColumnName);
  if (!layout) return layout.failure();
  if (mapping.place_.rows > 0) {
    CsvRowReader reader(bytes, separator, last);
    CsvRow row;
    if (const Result<bool> read = reader.next(row); read && *read && isTotalRow(row)) --mapping.place_.rows;
  }
  mapping.layout_ = std::move(*layout);
  if (!wellColumnLooked) wellColumnAt = wellColumn(mapping.layout_.table.header.cells);
  mapping.wellColumnAt_ = wellColumnAt;
  PickedWell picked;
  if (const std::optional<WellPickFault> fault = pickWell(wells, wellColumnAt.has_value(), wellName, picked)) {
    mapping.wellFault_ =
        WellFault{fault->row, fault->row != 0 && wellColumnAt ? *wellColumnAt + 1 : 0, fault->reason};
  }
  if (wellColumnAt && !picked.name.empty()) {
    mapping.wellFromColumn_ = WellCell{picked.name, picked.firstRow, *wellColumnAt + 1};
  }
  if (!wellName.empty()) {
    mapping.place_.wellColumn = wellColumnAt;
    mapping.place_.wellKey = picked.key;
  }
  mapping.place_.bytes = bytes;
  mapping.place_.separator = mapping.layout_.separator;
  mapping.place_.width = mapping.layout_.table.header.cells.size();
  for (const NumberColumn& column : mapping.numbers_) fileNumbers.seeAll(column);
  for (const CsvRow& row : mapping.layout_.values) fileNumbers.see(row.cell(1));
  mapping.valueNumbers_ = NumberColumn(mapping.layout_.separator);
  mapping.valueNumbers_.seeFile(fileNumbers);
  if (mapping.numbers_.size() < mapping.layout_.table.header.cells.size()) {
    mapping.numbers_.resize(mapping.layout_.table.header.cells.size(), NumberColumn(mapping.layout_.separator));
  }
  for (NumberColumn& column : mapping.numbers_) column.seeFile(fileNumbers);
  for (const CsvRow& row : mapping.layout_.values) {
    const std::string name = csvName(row.cell(0));
    if (!names.isValueName(name)) {
      mapping.otherValues_.emplace_back(std::string(csvTrimmed(row.cell(0))), std::string(row.cell(1)));
      continue;
    }
    if (const auto seen = mapping.values_.find(name); seen != mapping.values_.end()) {
      mapping.faults_.push_back(WellFault{row.row, 1,
                                          csvQuoted(row.cell(0)) + " given again (first in row " +
                                              std::to_string(seen->second.row) + ")"});
      continue;
    }
    // A quoted value keeps its blanks: a name may begin or end with some.
    const std::string_view text = row.cellQuoted(1) ? row.cell(1) : csvTrimmed(row.cell(1));
    mapping.values_[name] = WellCell{std::string(text), row.row, 2};
    mapping.valueNames_[name] = std::string(csvTrimmed(row.cell(0)));
  }
  return mapping;
}

const WellCell* WellMapping::value(std::string_view name) const {
  const auto found = values_.find(csvName(name));
  return found == values_.end() ? nullptr : &found->second;
}

std::string_view WellMapping::valueName(std::string_view name) const {
  const auto found = valueNames_.find(csvName(name));
  return found == valueNames_.end() ? std::string_view() : std::string_view(found->second);
}

std::optional<std::string> WellMapping::number(const WellCell& cell, std::vector<WellFault>& faults) const {
  NumberColumn column = valueNumbers_;
  column.see(cell.text);
  Result<std::string> text = column.read(cell.text);
  if (!text) {
    faults.push_back(WellFault{cell.row, cell.column, text.reason()});
    return std::nullopt;
  }
  return std::move(*text);
}

std::optional<std::size_t> WellMapping::column(std::string_view name) const {
  return column({name});
}

std::optional<std::size_t> WellMapping::column(std::initializer_list<std::string_view> names) const {
  const std::vector<std::string>& header = layout_.table.header.cells;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const std::string found = csvName(header[k]);
    for (const std::string_view name : names) {
      if (found == csvName(name)) return k;
    }
  }
  return std::nullopt;
}

std::string WellMapping::columnsFound() const {
  std::string found;
  for (const std::string& cell : layout_.table.header.cells) {
    if (!found.empty()) found += ", ";
    found += csvQuoted(csvTrimmed(cell));
  }
  return found;
}

void WellMapping::forEachRow(const std::function<void(const CsvRow&)>& row) const {
  WellTableRows rows(place_);
  while (const CsvRow* next = rows.next()) row(*next);
}

const NumberColumn& WellMapping::numbers(std::size_t column) const {
  return column < numbers_.size() ? numbers_[column] : valueNumbers_;
}

WellKept WellMapping::kept(const std::vector<std::size_t>& used) const {
  WellKept kept;
  kept.values = otherValues_;
  const std::vector<std::string>& header = layout_.table.header.cells;
  for (std::size_t k = 0; k < header.size(); ++k) {
    bool isUsed = false;
    for (const std::size_t column : used) isUsed = isUsed || column == k;
    // The well column picks the well; the program writes the well's name.
    if (isUsed || csvBlank(header[k]) || (wellColumnAt_ && *wellColumnAt_ == k)) continue;
    // A unit on the units row goes with its column's name, as the one
    // header row a --csv file writes can hold it ("Gas (MMcf)").
    std::string name = header[k];
    if (unitsRow_ && k < unitsRow_->cells.size() && !csvBlank(unitsRow_->cells[k]) &&
        splitUnit(name).unit.empty()) {
      name = std::string(csvTrimmed(name)) + " (" + std::string(csvTrimmed(unitsRow_->cells[k])) + ")";
    }
    kept.names.push_back(std::move(name));
    kept.columns.push_back(k);
  }
  if (!kept.columns.empty()) kept.table = place_;
  return kept;
}

const std::vector<std::string>& WellKeptRows::next() {
  const CsvRow* row = nullptr;
  if (kept_->order.empty()) {
    row = rows_.next();
  } else if (step_ < kept_->order.size()) {
    const CsvRowReader::Place place = kept_->order[step_++];
    if (place.at != WellKept::kGap) {
      CsvRowReader reader(kept_->table.bytes, kept_->table.separator, place);
      const Result<bool> read = reader.next(row_);
      if (read && *read) {
        row_.cells.resize(kept_->table.width);
        row = &row_;
      }
    }
  }
  cells_.assign(kept_->columns.size(), std::string());
  for (std::size_t k = 0; row && k < kept_->columns.size(); ++k) cells_[k] = std::string(row->cell(kept_->columns[k]));
  return cells_;
}

long WellMapping::rowNumber(std::size_t k) const {
  WellTableRows rows(place_);
  long number = 0;
  for (std::size_t given = 0; given <= k; ++given) {
    const CsvRow* next = rows.next();
    if (!next) break;
    number = next->row;
  }
  return number;
}

}  // namespace platform
