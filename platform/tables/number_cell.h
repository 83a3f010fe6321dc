#pragma once

#include <string>
#include <string_view>

#include "platform/base/result.h"

// A number cell as a user would type the number, by the grammar of the
// file's separator and of the column the cell is in.
//
// A comma-separated file writes a decimal point, and a comma between
// thousands only in a quoted cell ("12,450" is 12450). A semicolon file is
// written where the decimal mark is a comma: "14,65" is 14.65, and a blank
// or (where the column shows it: a decimal comma or two points in a cell)
// '.' stands between thousands ("1.250.000"); the other columns and values
// count too, for a file writes one decimal mark. A tab file may be either: its
// column tells (a comma that is no thousands' group, two marks of one kind,
// or the order of a point and a comma), and a comma that could be either is
// refused with both readings. So is a semicolon or tab file's point that
// could be either ("1.250" where neither the column nor the file writes a
// decimal comma or a decimal point). Other thousands separators ("1'000",
// "1_000") and words are refused.

namespace platform {

class NumberColumn {
 public:
  // Of a file with this separator.
  explicit NumberColumn(char separator = ',') : separator_(separator) {}
  // What a cell of the column shows of how its numbers are written; every
  // cell is seen before any is read, for the column to leave no doubt.
  void see(std::string_view cell);
  // What the file's other number cells show of its decimal comma, taken
  // as this column's too: a file writes one decimal mark.
  void seeFile(const NumberColumn& file);
  // What another column's cells show, all of it, as if they were seen here.
  void seeAll(const NumberColumn& other);
  // The cell as the number would be typed (blanks around taken off, groups
  // taken out, the decimal mark a point), or why it is not one.
  Result<std::string> read(std::string_view cell) const;

 private:
  char separator_;
  bool comma_ = false;           // a comma in a cell
  bool commaNotGroup_ = false;   // a comma that no thousands' group explains
  bool twoCommas_ = false;       // two commas in a cell
  bool twoPoints_ = false;       // two points in a cell
  bool pointThenComma_ = false;  // 1.250,5
  bool commaThenPoint_ = false;  // 1,250.5
  // Of cells with one point: a point where a thousands' group would put
  // it (1.250), and one no group explains (2400.5).
  bool pointGroupShaped_ = false;
  bool pointNotGroup_ = false;
};

// A cell of a comma-separated file, alone.
Result<std::string> csvNumberCell(std::string_view cell);

}  // namespace platform
