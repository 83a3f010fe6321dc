#pragma once

#include <string_view>

#include "oil/dialogue.h"
#include "oil/fit.h"
#include "oil/records.h"
#include "oil/text.h"

// Economic values, the number of points and the production figures, as
// asked after the identification and again after a zero entry.

// Why a typed value cannot be taken, or empty when it can.
// An annual price or expense change of 12 or more: the month's escalation
// divisor, 1 - change / 12, would be zero or negative.
std::string_view annualChangeRefusal(float annualChange);
// An annual interest rate of -12 or less: the month's discount divisor,
// 1 + rate / 12, would be zero or negative.
std::string_view interestRateRefusal(float annualRate);
// The fit needs two points at least, and a count that the points reach.
std::string_view pointCountRefusal(float count);
// A negative figure has no logarithm.
std::string_view productionRefusal(float barrels);

// The month of a three-letter abbreviation, all upper or all lower case, to
// the calendar cursor; any other text leaves the cursor as it is.
void parseMonthName(std::string_view text, ProductionHistory& history);

DialogueState runEconomicEntry(Console& console, WellEconomics& economics, ProductionHistory& history);
DialogueState runDataPointPass(Console& console, ProductionHistory& history, DeclineFit& fit);
DialogueState showZeroEntryNotice(Console& console);
