/*
 * Moves a month and year held as singles one step at a time, and turns month names into indexes
 * and back.
 */
#include "oil/calendar.h"

#include <array>

#include "oil/single.h"
#include "platform/base/utf8.h"

namespace belko {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kFullNames = {
    "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
    "December"};

}  // namespace

bool stepMonth(float& monthIndex, float& yearNumber) {
  monthIndex = toSingle(monthIndex + 1.0);
  // Whole numbers this small are exact in a single, so equality is enough: 11 becomes 12, then 0
  // of the next year.
  if (monthIndex != 12) return false;
  monthIndex = 0;
  yearNumber = toSingle(yearNumber + 1.0);
  return true;
}

void wrapTwoDigitYear(float& yearNumber) {
  if (yearNumber == 100) yearNumber = 0;
}

std::string_view monthName(float monthIndex) {
  const int month = static_cast<int>(monthIndex);
  return kMonthNames[month < 0 ? 0 : (month > 11 ? 11 : month)];
}

void parseMonthName(std::string_view text, ProductionHistory& history) {
  // Without a match nothing is written; CsvTables::writeWell sets the index to -1 beforehand to
  // tell whether a name was found.
  for (size_t month = 0; month < kMonthNames.size(); ++month) {
    if (platform::sameAsciiLetters(text, kMonthNames[month]) || platform::sameAsciiLetters(text, kFullNames[month])) {
      history.monthIndex = static_cast<float>(month);
    }
  }
}

}  // namespace belko
