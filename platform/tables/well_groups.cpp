#include "platform/tables/well_groups.h"

#include <array>

namespace platform {

namespace {

constexpr std::size_t kWellsNamed = 10;

constexpr std::array<std::string_view, 6> kWellColumns = {"well", "wellname", "lease", "api", "uwi", "entity"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool isWellColumn(std::string_view header) {
  std::string name;
  for (const char c : header) {
    if (!blank(c) && c != '_') name += lower(c);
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

std::string wellKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (!blank(c)) key += lower(c);
  }
  return key;
}

std::size_t WellGroups::add(std::string_view cell, long row) {
  std::string key = wellKey(cell);
  if (last_ < wells_.size() && wells_[last_].key == key) {
    ++wells_[last_].rows;
    return last_;
  }
  for (std::size_t k = 0; k < wells_.size(); ++k) {
    if (wells_[k].key == key) {
      ++wells_[k].rows;
      return last_ = k;
    }
  }
  wells_.push_back(WellGroup{std::string(trimmed(cell)), std::move(key), row, 1});
  return last_ = wells_.size() - 1;
}

const WellGroup* WellGroups::find(std::string_view name) const {
  const std::string key = wellKey(name);
  for (const WellGroup& well : wells_) {
    if (well.key == key) return &well;
  }
  return nullptr;
}

std::string wellList(const std::vector<WellGroup>& wells) {
  std::string list;
  const std::size_t named = wells.size() > kWellsNamed ? kWellsNamed : wells.size();
  for (std::size_t k = 0; k < named; ++k) {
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

}  // namespace platform
