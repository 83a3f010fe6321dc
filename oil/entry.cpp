/*
 * Asks at the console for a well's names, economic values and monthly production, and returns the
 * dialogue state that comes next. The economic entry must run before the data point pass, which
 * takes the month text, the year and the point count from the history. That pass adds the
 * producing months to the fit's sums while it steps the calendar through all the months. A zero
 * figure leads through the notice back to the economic entry, so the operator and well name stand
 * as typed.
 */
#include "oil/entry.h"

#include <array>
#include <cmath>

#include "oil/calendar.h"
#include "oil/decline_chart.h"
#include "oil/economics.h"
#include "oil/fit.h"
#include "oil/single.h"
#include "oil/waits.h"

namespace belko {

namespace {

constexpr std::string_view kOperatorPrompt = "Enter Operator  ";
constexpr std::string_view kWellNamePrompt = "Enter well name  ";
constexpr std::string_view kEndOperator = "0";

// The highest count whose point numbers a single still counts one by one,
// and still writes in seven digits.
constexpr float kMostPoints = 9999999;

constexpr std::string_view kMonthPrompt = "Enter month of 1st entry (MMM):  ";
constexpr std::string_view kYearPrompt = "Enter two number year designation of 1st entry (yy):  ";
constexpr std::string_view kPricePrompt = "Enter gross oil price per bbl. ";
constexpr std::string_view kPriceChangePrompt = "Enter annual price change (decimal)  ";
constexpr std::string_view kTaxPrompt = "Enter state severance tax (decimal) ";
constexpr std::string_view kExpensePrompt = "Enter monthly operating expense ";
constexpr std::string_view kExpenseChangePrompt = "Enter annual operating expense change (decimal) ";
constexpr std::string_view kDivisionOrderPrompt = "Enter division order interest ";
constexpr std::string_view kWorkingInterestPrompt = "Enter working interest fraction ";
constexpr std::string_view kInterestRatePrompt = "Enter annual interest rate, decimal  ";
constexpr std::string_view kPointCountPrompt = "Enter number of entry points ";
constexpr std::string_view kDataPointLabel = "Enter data point ";
// A month shut in that would leave the pass fewer than two months of oil.
constexpr std::string_view kTooFewProducing = "The fits need two months of oil at least";

constexpr std::array<std::string_view, 4> kZeroEntryLines = {
    "          A zero entry is not permitted, entering a zero creates",
    "          improbable answers.  Discard the zero entry and adjust",
    "          the number of entry points to a realistic value then",
    "          start over.",
};
constexpr std::string_view kZeroEntryKeyLine = "          Enter any key to continue";

// A numeric prompt of the economic entry, one empty line below the last.
float askAfterEmptyLine(Console& console, const platform::Wait& wait, std::string_view prompt,
                        Console::Refusal refusal = nullptr) {
  console.screen().emptyLine();
  return console.inputNumber(wait, prompt, false, refusal);
}

}  // namespace

std::string_view pointCountRefusal(float count) {
  // The floor test refuses a count such as 12.5, whose floor is 12. It refuses a NaN too, which
  // passes both range tests but is unequal to its own floor.
  if (count < 2 || count > kMostPoints || std::floor(count) != count) {
    return "The number of entry points must be a whole number from 2 to 9999999";
  }
  return {};
}

DialogueState runIdentification(Console& console, WellEconomics& economics) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(4);
  economics.operatorName = console.inputLine(waits::kOperator, kOperatorPrompt);
  // The run ends before the well name is asked, so economics.wellName keeps what it held.
  if (economics.operatorName == kEndOperator) {
    console.clearConsole();
    return DialogueState::ProgramEnd;
  }
  screen.emptyLines(1);
  economics.wellName = console.inputLine(waits::kWell, kWellNamePrompt);
  // The first economic prompt stands one empty line below the well name.
  screen.emptyLines(1);
  return DialogueState::EconomicEntry;
}

// The first prompt needs no empty line of its own: the identification ends
// with one, and after a zero entry it is the top line of a cleared screen.
DialogueState runEconomicEntry(Console& console, WellEconomics& economics, ProductionHistory& history) {
  // The month is stored as typed here; the data point pass parses it.
  history.firstMonthText = console.inputLine(waits::kFirstMonth, kMonthPrompt);
  history.firstYear = askAfterEmptyLine(console, waits::kFirstYear, kYearPrompt);
  economics.oilPrice = askAfterEmptyLine(console, waits::kOilPrice, kPricePrompt);
  economics.annualPriceChange =
      askAfterEmptyLine(console, waits::kAnnualPriceChange, kPriceChangePrompt, annualChangeRefusal);
  // The division is done in double and rounded once to single: 0.06 a year gives 0.005 a month.
  // computeWell in oil/field.cpp derives both monthly changes the same way, and the two must
  // agree.
  economics.monthlyPriceChange = toSingle(economics.annualPriceChange / 12.0);
  economics.severanceTax = askAfterEmptyLine(console, waits::kSeveranceTax, kTaxPrompt);
  economics.monthlyExpense = askAfterEmptyLine(console, waits::kOperatingExpense, kExpensePrompt);
  economics.annualExpenseChange =
      askAfterEmptyLine(console, waits::kAnnualExpenseChange, kExpenseChangePrompt, annualChangeRefusal);
  economics.monthlyExpenseChange = toSingle(economics.annualExpenseChange / 12.0);
  economics.divisionOrderInterest = askAfterEmptyLine(console, waits::kDivisionOrderInterest, kDivisionOrderPrompt);
  economics.workingInterest = askAfterEmptyLine(console, waits::kWorkingInterestFraction, kWorkingInterestPrompt);
  economics.annualInterestRate = askAfterEmptyLine(console, waits::kAnnualInterestRate, kInterestRatePrompt, interestRateRefusal);

  console.clearConsole();
  console.screen().emptyLines(4);
  // The data point loop relies on this refusal. Up to 9999999 a single holds each whole number
  // exactly, so adding 1 always moves the counter on; from 16777216 it would stand still.
  history.pointCount = console.inputNumber(waits::kMonths, kPointCountPrompt, false, pointCountRefusal);
  return DialogueState::DataPointEntry;
}

DialogueState runDataPointPass(Console& console, ProductionHistory& history, DeclineFit& fit, ChartHistory* chart) {
  console.clearConsole();
  // A pass broken off by a zero entry leaves its earlier points in the sums and its figures in the
  // barrels, so both are emptied before a new one.
  resetSums(fit);
  history.barrels.clear();
  parseMonthName(history.firstMonthText, history);
  // stepMonth moves yearNumber on during a pass, so it is set again from firstYear, which keeps
  // the typed value.
  history.yearNumber = history.firstYear;
  if (chart) chart->start(history);
  console.clearConsole();

  const float lastPoint = history.pointCount;
  history.shutInMonths = 0;
  double producing = 0;
  platform::Wait monthWait;
  for (float x = 1; x <= lastPoint; x = toSingle(x + 1.0)) {
    console.screen().writeText(kDataPointLabel);
    console.screen().writeNumber(x);
    // Counts the months that would still be able to produce if this one were shut in. With 3
    // points and one producing month so far, month 2 may be shut in (1 + 1 = 2), but month 3 may
    // not (1 + 0 = 1).
    const bool shutInLeavesTwo = producing + (static_cast<double>(lastPoint) - x) >= 2;
    waits::nameMonthOil(monthWait, static_cast<long>(x));
    const std::optional<float> barrels =
        console.inputNumberOrWord(monthWait, "", true, productionRefusal, waits::kShutIn,
                                  shutInLeavesTwo ? std::string_view{} : kTooFewProducing);
    // Tested before the value is looked at, because an empty value below means a shut-in month and
    // the end of the input must not count as one.
    if (console.inputEnded()) return DialogueState::ProgramEnd;
    if (!barrels) {
      // The month keeps its place: the calendar and the months after it go on.
      history.shutInMonths = toSingle(history.shutInMonths + 1.0);
      // The 0 keeps the figure of month x at index x - 1. It can only mean a shut-in month, since
      // a typed zero leaves the pass below.
      if (history.keepBarrels) history.barrels.push_back(0);
      if (chart) chart->addShutIn(x);
    } else {
      // Zero has no finite logarithm, so the pass ends before addPoint can spoil the sums.
      if (*barrels == 0) return DialogueState::ZeroEntryNotice;
      addPoint(fit, x, *barrels);
      producing += 1;
      if (history.keepBarrels) history.barrels.push_back(*barrels);
      if (chart) chart->add(x, *barrels);
    }
    stepMonth(history.monthIndex, history.yearNumber);
  }
  // The calendar has been stepped once for each point, so it now stands on the month after the
  // last one: July and 3 points give October.
  history.firstProjectedMonthIndex = history.monthIndex;
  history.firstProjectedYear = history.yearNumber;
  return DialogueState::CurveFitting;
}

DialogueState showZeroEntryNotice(Console& console) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(4);
  for (std::string_view line : kZeroEntryLines) screen.writeLine(line);
  screen.emptyLine();
  screen.writeLine(kZeroEntryKeyLine);
  console.awaitKey(waits::kZeroEntryNotice);
  console.clearConsole();
  // The economic values and the point count are asked again as well, not just the production
  // figures.
  return DialogueState::EconomicEntry;
}

}  // namespace belko
