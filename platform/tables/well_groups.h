#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The wells of an export of many: the column that names each row's well
// (`Well`, `Well Name`, `Lease`, `API`, `UWI`, `Entity`) and the wells it
// names, each in the order of its first row, so that rows of two wells are
// never read as one well's and one of them can be picked by its name.

namespace platform {

// Whether a header cell names the well column: one of the names above,
// without regard to case, blanks and underscores ("WELL_NAME", "well name").
bool isWellColumn(std::string_view header);
// The first header cell that names the well column.
std::optional<std::size_t> wellColumn(const std::vector<std::string>& header);

// A well's name as it is matched: without case and blanks ("Jones 1" is
// "jones1").
std::string wellKey(std::string_view name);

struct WellGroup {
  std::string name;  // as its first row writes it, without the blanks around it
  std::string key;   // wellKey(name)
  long firstRow = 0;
  long rows = 0;
};

// The wells of a table's rows, seen one row at a time.
class WellGroups {
 public:
  // The row's well cell; its group, counted from 0.
  std::size_t add(std::string_view cell, long row);
  const std::vector<WellGroup>& wells() const { return wells_; }
  // The group of a name, matched by wellKey; nullptr for none.
  const WellGroup* find(std::string_view name) const;

 private:
  std::vector<WellGroup> wells_;
  std::unordered_map<std::string, std::size_t> byKey_;
  std::size_t last_ = 0;  // rows of one well come together: looked at first
};

// The wells named, at most ten, then how many more: "'Jones 1' (row 4),
// 'Jones 2' (row 16) and 3 more".
std::string wellList(const std::vector<WellGroup>& wells);
// Why a file of several wells is not read as one of them.
std::string severalWellsReason(const std::vector<WellGroup>& wells);

// The well a file's table is read as: every row in a file without a well
// column (then name is empty), else the one well of the column, or the
// well picked by name (wellKey), or why none is (several wells and no
// name, a name the column does not hold, a name but no column).
struct PickedWell {
  std::string key;   // the rows' well; empty: every row
  std::string name;  // as the column writes it
  long firstRow = 0;
};
struct WellPickFault {
  long row = 0;  // 0: the file as a whole
  std::string reason;
};
std::optional<WellPickFault> pickWell(const WellGroups& groups, bool hasColumn, std::string_view wellName,
                                      PickedWell& picked);

}  // namespace platform
