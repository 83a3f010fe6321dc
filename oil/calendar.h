#pragma once

#include <string_view>

#include "oil/records.h"

// BELKO's calendar: a month index (0 = January .. 11 = December) and a year
// as typed, stepped one month at a time by the data entry and the
// projections alike.

namespace belko {

// One month on: after a December, January of the next year. True when the
// step closed a year.
bool stepMonth(float& monthIndex, float& yearNumber);
// Two-digit years of a projection go from 99 to 0; checked after every
// projected month, so a first month of year 100 shows 100 and the next one 0.
void wrapTwoDigitYear(float& yearNumber);

// "Jan" .. "Dec"; an index out of range is taken as the nearest month.
std::string_view monthName(float monthIndex);

// The month of its three-letter abbreviation or its full English name, in
// any letter case ("mar", "MAR", "Mar", "march"), to the calendar cursor;
// any other text (blanks around it, other shortenings, a number) leaves the
// cursor as it is.
void parseMonthName(std::string_view text, ProductionHistory& history);

}  // namespace belko
