/*
 * Sorts a table's rows into wells by the text of one column and settles which single well is read.
 * Rows go through WellGroups::add one at a time; pickWell judges the groups gathered so far, so it
 * belongs after the last row. Names are folded by wellKey both when grouped and when looked up,
 * which lets a typed name meet the file's.
 */
#include "platform/tables/well_groups.h"

#include <array>

#include "platform/base/utf8.h"
#include "platform/tables/csv_tokens.h"

namespace platform {

namespace {

constexpr std::size_t kWellsNamed = 10;

// Entries must be in lower case without blanks or underscores, as isWellColumn folds the header
// before comparing whole names.
constexpr std::array<std::string_view, 6> kWellColumns = {"well", "wellname", "lease", "api", "uwi", "entity"};

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool isWellColumn(std::string_view header) {
  std::string name;
  for (const char c : header) {
    if (!blank(c) && c != '_') name += asciiLower(c);
  }
  for (const std::string_view known : kWellColumns) {
    if (name == known) return true;
  }
  return false;
}

std::optional<std::size_t> wellColumn(const std::vector<std::string>& header) {
  for (std::size_t k = 0; k < header.size(); ++k) {
    if (isWellColumn(header[k])) return k;
  }
  return std::nullopt;
}

// Underscores stay, unlike in a column's header: "Jones_1" and "Jones 1" are two wells. A blank
// cell gives an empty key, which add groups as a well like another.
std::string wellKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (!blank(c)) key += asciiLower(c);
  }
  return key;
}

std::size_t WellGroups::add(std::string_view cell, long row) {
  std::string key = wellKey(cell);
  if (last_ < wells_.size() && wells_[last_].key == key) {
    ++wells_[last_].rows;
    return last_;
  }
  if (const auto found = byKey_.find(key); found != byKey_.end()) {
    ++wells_[found->second].rows;
    return last_ = found->second;
  }
  // The index is taken before push_back raises the size, and the key is copied into the map before
  // the next line moves it away.
  byKey_.emplace(key, wells_.size());
  wells_.push_back(WellGroup{std::string(csvTrimmed(cell)), std::move(key), row, 1});
  return last_ = wells_.size() - 1;
}

// The pointer is into wells_, so an add that brings a new well can make it invalid.
const WellGroup* WellGroups::find(std::string_view name) const {
  const auto found = byKey_.find(wellKey(name));
  return found == byKey_.end() ? nullptr : &wells_[found->second];
}

std::string wellList(const std::vector<WellGroup>& wells) {
  std::string list;
  const std::size_t named = wells.size() > kWellsNamed ? kWellsNamed : wells.size();
  for (std::size_t k = 0; k < named; ++k) {
    // " and " joins the last name only when no well is left over; with 12 wells, ten are joined by
    // commas and " and 2 more" closes the list.
    if (k > 0) list += k + 1 == named && wells.size() == named ? " and " : ", ";
    list += "'" + wells[k].name + "' (row " + std::to_string(wells[k].firstRow) + ")";
  }
  if (wells.size() > named) list += " and " + std::to_string(wells.size() - named) + " more";
  return list;
}

std::string severalWellsReason(const std::vector<WellGroup>& wells) {
  return "the file holds " + std::to_string(wells.size()) + " wells, " + wellList(wells) +
         "; pick one with --well-name NAME";
}

std::optional<WellPickFault> pickWell(const WellGroups& groups, bool hasColumn, std::string_view wellName,
                                      PickedWell& picked) {
  picked = PickedWell{};
  const std::vector<WellGroup>& wells = groups.wells();
  if (!hasColumn) {
    if (wellName.empty()) return std::nullopt;
    return WellPickFault{0, "no column names the wells (Well, Well Name, Lease, API, UWI or Entity) to pick '" +
                                std::string(wellName) + "' from"};
  }
  const WellGroup* well = nullptr;
  if (!wellName.empty()) {
    well = groups.find(wellName);
    if (!well) return WellPickFault{0, "no well '" + std::string(wellName) + "' in the file; it holds " + wellList(wells)};
  } else if (wells.size() > 1) {
    // The place given is where the second well begins, the first row that makes the choice
    // unclear.
    return WellPickFault{wells[1].firstRow, severalWellsReason(wells)};
  } else if (wells.size() == 1) {
    well = &wells.front();
  }
  if (well) picked = PickedWell{well->key, well->name, well->firstRow};
  return std::nullopt;
}

}  // namespace platform
