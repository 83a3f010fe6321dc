#include "oil/entry.h"
#include "oil/calendar.h"
#include "oil/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/oil/dialogue_driver.h"

namespace {

using namespace belko;

using belko_testing::expectScreen;
using belko_testing::kEconomics;
using belko_testing::runStates;
using testing_support::InputEnded;
using testing_support::ScriptedConsole;
using testing_support::typed;

// The fit of figures typed as points 1, 2, ... of one pass.
DeclineFit fitOf(const std::vector<float>& figures) {
  // The reference goes through the same addPoint and solveFit as the program, so it checks which
  // points reached the fit, not the arithmetic. x starts at 1, as the typed points do; the power
  // curve needs ln X, which has no value at 0.
  DeclineFit fit;
  float x = 1;
  for (float q : figures) addPoint(fit, x++, q);
  solveFit(fit, static_cast<float>(figures.size()));
  return fit;
}

void expectSameFit(const DeclineFit& expected, const DeclineFit& actual) {
  // Exact equality holds because both sides add the same terms in the same order. The sums are
  // compared as well, so that a refused or abandoned figure left in them is seen.
  EXPECT_EQ(actual.sumLnQ, expected.sumLnQ);
  EXPECT_EQ(actual.sumXLnQ, expected.sumXLnQ);
  EXPECT_EQ(actual.hyperbolicExponent, expected.hyperbolicExponent);
  EXPECT_EQ(actual.exponentialRate, expected.exponentialRate);
  EXPECT_EQ(actual.hyperbolicLnA, expected.hyperbolicLnA);
  EXPECT_EQ(actual.exponentialLnA, expected.exponentialLnA);
}

TEST(EconomicEntry, EachPromptStandsOneEmptyLineBelowTheLast) {
  // The ten answers bring the eleventh prompt to row 4 + 2 x 10 = 24, the last row of the screen,
  // so all prompts up to there can be checked before anything has scrolled off.
  ScriptedConsole console{typed("kkACME\nW1\nDEC\n99\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n")};
  EXPECT_THROW(belko_testing::runBelko(console), InputEnded);
  expectScreen(console, {
                            {4, "Enter Operator  ACME"},
                            {6, "Enter well name  W1"},
                            {8, "Enter month of 1st entry (MMM):  DEC"},
                            {10, "Enter two number year designation of 1st entry (yy):  99"},
                            {12, "Enter gross oil price per bbl. 18.5"},
                            {14, "Enter annual price change (decimal)  0.06"},
                            {16, "Enter state severance tax (decimal) 0.05"},
                            {18, "Enter monthly operating expense 1200"},
                            {20, "Enter annual operating expense change (decimal) 0.03"},
                            {22, "Enter division order interest 0.875"},
                            {24, "Enter working interest fraction"},
                        });
  EXPECT_EQ(console.terminal.column(), 32) << "the cursor waits after the prompt's trailing blank";
}

TEST(EconomicEntry, StoresTheValuesWithAnnualChangesPerMonth) {
  ScriptedConsole console{typed("mar\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.12\n12\n")};
  Console belko(console.terminal);
  WellEconomics economics;
  ProductionHistory history;
  EXPECT_EQ(runEconomicEntry(belko, economics, history), DialogueState::DataPointEntry);
  EXPECT_EQ(history.firstMonthText, "mar");
  EXPECT_EQ(history.firstYear, 89.0f);
  EXPECT_EQ(economics.oilPrice, 18.5f);
  // The annual changes are stored as twelfths: 0.06 / 12 = 0.005 and 0.03 / 12 = 0.0025. The
  // interest rate stays annual, since the main menu derives its monthly value at each entry.
  EXPECT_EQ(economics.monthlyPriceChange, 0.005f);
  EXPECT_EQ(economics.severanceTax, 0.05f);
  EXPECT_EQ(economics.monthlyExpense, 1200.0f);
  EXPECT_EQ(economics.monthlyExpenseChange, 0.0025f);
  EXPECT_EQ(economics.divisionOrderInterest, 0.875f);
  EXPECT_EQ(economics.workingInterest, 1.0f);
  EXPECT_EQ(economics.annualInterestRate, 0.12f) << "the annual rate is kept as typed";
  EXPECT_EQ(history.pointCount, 12.0f);
}

TEST(EconomicEntry, TheCountIsAskedOnRowFourOfAClearedScreen) {
  ScriptedConsole console{typed(kEconomics)};
  Console belko(console.terminal);
  WellEconomics economics;
  ProductionHistory history;
  EXPECT_THROW(runEconomicEntry(belko, economics, history), InputEnded);
  expectScreen(console, {{4, "Enter number of entry points"}});
}

struct RefusalCase {
  const char* typed;
  const char* reason;
};

TEST(EconomicEntry, ACountThatIsNotAWholeNumberOfTwoOrMoreIsAskedAgain) {
  const char* const kCountReason = "The number of entry points must be a whole number from 2 to 9999999";
  // Numbers are refused for being below 2, having a fraction or passing 9999999; "two" is no
  // number and gets the general message instead. The upper limit lies below 16777216, so a float
  // still holds every permitted count exactly.
  const RefusalCase cases[] = {
      {"1", kCountReason},  {"3.5", kCountReason}, {"0", kCountReason},
      {"-2", kCountReason}, {"1e8", kCountReason}, {"two", "Redo from start"},
  };
  for (const RefusalCase& c : cases) {
    ScriptedConsole console{typed(kEconomics + c.typed + "\n2\n")};
    Console belko(console.terminal);
    WellEconomics economics;
    ProductionHistory history;
    runEconomicEntry(belko, economics, history);
    EXPECT_EQ(history.pointCount, 2.0f) << c.typed;
    expectScreen(console, {
                              {4, std::string("Enter number of entry points ") + c.typed},
                              {5, c.reason},
                              {6, "Enter number of entry points 2"},
                          });
  }
}

// One economic answer replaced by a refused one, then the accepted one.
struct EscalationCase {
  size_t answer;  // the line of kEconomics it replaces, from 0
  const char* prompt;
  const char* refused;
  const char* accepted;
  const char* reason;
  float WellEconomics::*stored;
  double divisor;  // 12 where a monthly value is kept
};

TEST(EconomicEntry, ChangesAndRatesThatMakeADivisorZeroOrNegativeAreAskedAgain) {
  // Answers 3, 6 and 9 are the price change, the expense change and the interest rate. A change of
  // 12 a year is 1 a month and a rate of -12 is -1 a month, the values at which a divisor becomes
  // zero; 11.9 and -11.9 lie just inside. A change has no such lower limit, so -30 is accepted.
  const EscalationCase cases[] = {
      {3, "Enter annual price change (decimal)  ", "12", "11.9", "An annual change must be below 12",
       &WellEconomics::monthlyPriceChange, 12},
      {3, "Enter annual price change (decimal)  ", "30", "-30", "An annual change must be below 12",
       &WellEconomics::monthlyPriceChange, 12},
      {6, "Enter annual operating expense change (decimal) ", "12", "0.03", "An annual change must be below 12",
       &WellEconomics::monthlyExpenseChange, 12},
      {9, "Enter annual interest rate, decimal  ", "-12", "-11.9", "An annual interest rate must be above -12",
       &WellEconomics::annualInterestRate, 1},
  };
  for (const EscalationCase& c : cases) {
    std::vector<std::string> answers;
    for (size_t at = 0, end; (end = kEconomics.find('\n', at)) != std::string::npos; at = end + 1)
      answers.push_back(kEconomics.substr(at, end - at));
    std::string before;
    for (size_t line = 0; line < c.answer; ++line) before += answers[line] + "\n";

    // Up to the refused answer: the reason under it, and the prompt again.
    ScriptedConsole refusing{typed(before + c.refused + "\n")};
    Console refusingBelko(refusing.terminal);
    WellEconomics economics;
    ProductionHistory history;
    EXPECT_THROW(runEconomicEntry(refusingBelko, economics, history), InputEnded);
    // Rows are counted back from the cursor, since the prompt's place depends on how many answers
    // came before: the refused answer is two rows up, its reason one.
    const int promptRow = refusing.terminal.row();
    EXPECT_EQ(refusing.row(promptRow - 2), std::string(c.prompt) + c.refused) << refusing.screen();
    EXPECT_EQ(refusing.row(promptRow - 1), c.reason) << refusing.screen();
    std::string waiting = c.prompt;
    waiting.erase(waiting.find_last_not_of(' ') + 1);
    EXPECT_EQ(refusing.row(promptRow), waiting) << refusing.screen();

    // Then the accepted answer is stored.
    answers[c.answer] = std::string(c.refused) + "\n" + c.accepted;
    // The refused and the accepted answer now stand in one entry as two lines. The 2 added at the
    // end is the count of points, without which the function would not return.
    std::string script;
    for (const std::string& answer : answers) script += answer + "\n";
    ScriptedConsole console{typed(script + "2\n")};
    Console belko(console.terminal);
    runEconomicEntry(belko, economics, history);
    EXPECT_EQ(economics.*c.stored, static_cast<float>(std::stof(c.accepted) / c.divisor)) << c.accepted;
  }
}

// The prompts start on the top line and follow down the screen; a refused
// figure gets its reason and the mark alone again, and adds nothing to the
// fit.
TEST(DataPointPass, PromptsFollowDownTheScreenAndARefusedFigureIsAskedAgain) {
  struct Case {
    const char* keys;
    float pointCount;
    bool completes;  // otherwise the pass waits at the last prompt
    std::vector<std::string> rows;  // from the top; the rest are empty
  };
  const Case cases[] = {
      {"100\nx\n50\n", 3, false,
       {"Enter data point  1 ? 100", "Enter data point  2 ? x", "Redo from start", "? 50", "Enter data point  3 ?"}},
      {"100\n-5\n50\n", 2, true,
       {"Enter data point  1 ? 100", "Enter data point  2 ? -5", "A production figure cannot be negative", "? 50"}},
      {"100\n-0.5\n50\n", 2, true,
       {"Enter data point  1 ? 100", "Enter data point  2 ? -0.5", "A production figure cannot be negative", "? 50"}},
      {"100\n1e39\n50\n", 2, true,
       {"Enter data point  1 ? 100", "Enter data point  2 ? 1e39", "Redo from start", "? 50"}},
      // A month shut in where fewer than two months of oil could follow.
      {"100\nshut in\n50\n", 2, true,
       {"Enter data point  1 ? 100", "Enter data point  2 ? shut in", "The fits need two months of oil at least",
        "? 50"}},
      {"shut in\nshut in\n", 3, false,
       {"Enter data point  1 ? shut in", "Enter data point  2 ? shut in", "The fits need two months of oil at least",
        "?"}},
      {"shut inn\n", 2, false, {"Enter data point  1 ? shut inn", "Redo from start", "?"}},
  };
  for (const Case& c : cases) {
    ScriptedConsole console{typed(c.keys)};
    Console belko(console.terminal);
    ProductionHistory history;
    history.pointCount = c.pointCount;
    DeclineFit fit;
    if (c.completes) {
      EXPECT_EQ(runDataPointPass(belko, history, fit), DialogueState::CurveFitting) << c.keys;
      solveFit(fit, history.pointCount);
      expectSameFit(fitOf({100, 50}), fit);
    } else {
      EXPECT_THROW(runDataPointPass(belko, history, fit), InputEnded) << c.keys;
    }
    for (int r = 0; r < platform::kScreenRows; ++r) {
      const std::string expected = r < static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(r)] : "";
      EXPECT_EQ(console.row(r), expected) << c.keys << " row " << r << " of\n" << console.screen();
    }
  }
}

// A month shut in keeps its place in time: the months after it keep their
// numbers, the fits take each month of oil at its number from the first
// with N the months of oil, and the pass ends on the month after the last,
// shut in or not. The curves expected are ordinary least squares of ln Q on
// ln X and on X, worked out by hand at those places.
TEST(DataPointPass, AShutInMonthKeepsItsPlaceAndStaysOutOfBothFits) {
  struct Case {
    std::vector<std::string> months;  // as answered, from January 90
    float shutIns;
    double hyperbolicExponent, hyperbolicA, exponentialRate, exponentialA;
    float firstProjectedMonth;
  };
  const Case cases[] = {
      // X = 1, 2, 4: 1000 * 0.8^(X - 1) exactly, so Y = 1250 e^(ln 0.8 X).
      {{"1000", "800", "shut in", "512", "shut in"}, 2, -0.482892, 1037.89, -0.223144, 1250.00, 5},
      // X = 2, 3, 5, 6: the first month shut in, any letter case and blanks.
      {{"Shut In", "900", "700", "  SHUT IN ", "500", "450"}, 2, -0.636167, 1401.40, -0.172277, 1222.24, 6},
      // X = 1, 4, 5 across two months shut in.
      {{"1000", "shut in", "shut in", "600", "550"}, 2, -0.370406, 1000.32, -0.154263, 1155.64, 5},
  };
  for (const Case& c : cases) {
    std::string answers;
    for (const std::string& month : c.months) answers += month + "\n";
    ScriptedConsole console{typed(answers)};
    Console belko(console.terminal);
    ProductionHistory history;
    history.firstMonthText = "JAN";
    history.firstYear = 90;
    history.pointCount = static_cast<float>(c.months.size());
    DeclineFit fit;
    ASSERT_EQ(runDataPointPass(belko, history, fit), DialogueState::CurveFitting) << answers;
    EXPECT_EQ(history.shutInMonths, c.shutIns) << answers;
    EXPECT_EQ(producingMonths(history), static_cast<float>(c.months.size()) - c.shutIns) << answers;
    solveFit(fit, producingMonths(history));
    const auto near = [&](double expected, double actual, const char* what) {
      EXPECT_NEAR(actual, expected, std::fabs(expected) * 5e-5) << what << " of " << answers;
    };
    near(c.hyperbolicExponent, fit.hyperbolicExponent, "hyperbolic exponent");
    near(c.hyperbolicA, std::exp(fit.hyperbolicLnA), "hyperbolic factor");
    near(c.exponentialRate, fit.exponentialRate, "exponential rate");
    near(c.exponentialA, std::exp(fit.exponentialLnA), "exponential factor");
    EXPECT_EQ(history.firstProjectedMonthIndex, c.firstProjectedMonth) << answers;
    EXPECT_EQ(history.firstProjectedYear, 90.0f) << answers;
    // Each month's prompt shows its answer; a shut-in one as the words.
    for (size_t k = 0; k < c.months.size(); ++k) {
      const std::string answer = c.months[k].substr(0, c.months[k].find_last_not_of(' ') + 1);
      EXPECT_EQ(console.row(static_cast<int>(k)), "Enter data point  " + std::to_string(k + 1) + " ? " + answer)
          << console.screen();
    }
  }
}

// Without a month shut in, N is the count as typed, and the fits are those
// of the points' sums bit for bit; also after a pass that had months shut
// in (the points typed again from the hyperbolic projection).
TEST(DataPointPass, WithoutAShutInMonthTheFitsCountEveryMonth) {
  ScriptedConsole console{typed("1000\n910\n830\n760\n700\n")};
  Console belko(console.terminal);
  ProductionHistory history;
  history.pointCount = 5;
  history.shutInMonths = 2;
  DeclineFit fit;
  ASSERT_EQ(runDataPointPass(belko, history, fit), DialogueState::CurveFitting);
  EXPECT_EQ(history.shutInMonths, 0.0f);
  EXPECT_EQ(producingMonths(history), 5.0f);
  solveFit(fit, producingMonths(history));
  expectSameFit(fitOf({1000, 910, 830, 760, 700}), fit);
}

TEST(DataPointPass, TwentyFivePointsScrollUpTheScreen) {
  std::string figures;
  // The figures run from 999 down to 975 and fill rows 0 to 24. The Enter after the last one
  // scrolls once, so point 2 is on top and point 25 on row 23. The sum of the point numbers is 25
  // x 26 / 2 = 325.
  for (int point = 1; point <= 25; ++point) figures += std::to_string(1000 - point) + "\n";
  ScriptedConsole console{typed(figures)};
  Console belko(console.terminal);
  ProductionHistory history;
  history.pointCount = 25;
  DeclineFit fit;
  EXPECT_EQ(runDataPointPass(belko, history, fit), DialogueState::CurveFitting);
  EXPECT_EQ(console.row(0), "Enter data point  2 ? 998") << console.screen();
  EXPECT_EQ(console.row(23), "Enter data point  25 ? 975") << console.screen();
  EXPECT_EQ(fit.sumX, 325.0f) << "points 1 to 25 were added";
}

// The waits at which the keys' lines are taken, by name.
class WaitNames : public platform::AnswerHook {
 public:
  std::optional<int> keyInstead(platform::Terminal&, const platform::Wait&) override { return std::nullopt; }
  std::optional<std::string> lineInstead(platform::Terminal&, const platform::Wait&) override { return std::nullopt; }
  void keyTaken(const platform::Wait&, int) override {}
  void lineTaken(const platform::Wait& wait, const std::string&) override { names.push_back(wait.name); }
  void refused(const platform::Wait&) override {}
  void sessionEnded() override {}
  bool answersWaiting() const override { return false; }
  std::vector<std::string> names;
};

// Each month's figure is taken at the wait of its month's name, which a
// saved session and a well file answer by, and a refused one at the same
// name again.
TEST(DataPointPass, EachMonthIsAskedAtTheWaitOfItsName) {
  std::string figures = "1000\n-5\n";
  for (int point = 2; point <= 101; ++point) figures += std::to_string(2000 - point) + "\n";
  ScriptedConsole console{typed(figures)};
  WaitNames waits;
  console.terminal.setAnswerHook(&waits);
  Console belko(console.terminal);
  ProductionHistory history;
  history.pointCount = 101;
  DeclineFit fit;
  ASSERT_EQ(runDataPointPass(belko, history, fit), DialogueState::CurveFitting);
  std::vector<std::string> expected = {"month 1 oil", "month 2 oil"};  // -5 refused at month 2
  for (int point = 2; point <= 101; ++point) expected.push_back("month " + std::to_string(point) + " oil");
  EXPECT_EQ(waits.names, expected);
}

struct CalendarCase {
  const char* month;
  float year;
  float count;
  float monthBefore;  // the cursor as the pass finds it
  float firstProjectedMonth;
  float firstProjectedYear;
};

TEST(DataPointPass, TheCalendarEndsOnTheMonthAfterTheLastPoint) {
  // The cursor moves on one month per point. "dec" is month 11, and 11 + 14 = 25 is two years and
  // one month, so February 1992; "jun" is 5, and 5 + 7 = 12 is January of the next year. A year of
  // four digits is counted on in the same way as one of two.
  const CalendarCase cases[] = {
      {"mar", 89, 12, 0, 2, 90},
      {"DEC", 99, 2, 0, 1, 100},   // December 99, January 100: the year counts on past 99
      {"Janu", 90, 2, 0, 2, 90},   // no match: January on the first pass
      {"Janu", 90, 2, 5, 7, 90},   // no match: the month the cursor was left at
      {"Jan", 90, 2, 5, 2, 90},    // a month in any case sets the cursor
      {"March", 89, 12, 0, 2, 90},
      {"dec", 1990, 14, 0, 1, 1992},
      {"jun", 90, 7, 0, 0, 91},
  };
  for (const CalendarCase& c : cases) {
    std::string figures;
    // The size of the figures does not matter to the calendar, but none may be zero, which would
    // break off the pass.
    for (int point = 0; point < c.count; ++point) figures += "100\n";
    ScriptedConsole console{typed(figures)};
    Console belko(console.terminal);
    ProductionHistory history;
    history.firstMonthText = c.month;
    history.firstYear = c.year;
    history.pointCount = c.count;
    history.monthIndex = c.monthBefore;
    // A leftover year that must not survive: the pass starts from firstYear.
    history.yearNumber = 55;
    DeclineFit fit;
    EXPECT_EQ(runDataPointPass(belko, history, fit), DialogueState::CurveFitting);
    EXPECT_EQ(history.firstProjectedMonthIndex, c.firstProjectedMonth) << c.month << " " << c.year;
    EXPECT_EQ(history.firstProjectedYear, c.firstProjectedYear) << c.month << " " << c.year;
    EXPECT_EQ(history.monthIndex, c.firstProjectedMonth);
    EXPECT_EQ(history.yearNumber, c.firstProjectedYear);
  }
}

// A month is its abbreviation or its full English name, in any letter case.
TEST(MonthNames, AbbreviationsAndFullNamesInAnyCaseSetTheMonth) {
  const char* upper[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const char* lower[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  const char* capital[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* mixed[] = {"jAN", "fEb", "MaR", "aPr", "mAY", "JuN", "jUl", "AuG", "sEP", "OcT", "nOv", "DeC"};
  const char* full[] = {"January", "February", "March", "April", "May", "June",
                        "July", "August", "September", "October", "November", "December"};
  const char* fullUpper[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE",
                             "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  const char* fullOther[] = {"january", "february", "march", "april", "may", "june",
                             "july", "august", "september", "october", "november", "deCEMber"};
  for (int month = 0; month < 12; ++month) {
    for (const char* text : {upper[month], lower[month], capital[month], mixed[month], full[month],
                             fullUpper[month], fullOther[month]}) {
      ProductionHistory history;
      // The cursor starts on another month than the one typed, so a parse that changes nothing
      // cannot pass by chance.
      history.monthIndex = month == 7 ? 3 : 7;
      parseMonthName(text, history);
      EXPECT_EQ(history.monthIndex, static_cast<float>(month)) << text;
    }
  }
}

TEST(MonthNames, AnyOtherTextLeavesTheMonthUnchanged) {
  // The match is on the whole text: blanks are not trimmed, and a form such as JANU, sept or Marc
  // is not taken for the month it begins. Nor is a number.
  const char* texts[] = {" JAN", "JAN ", " march", "", "1", "13", "JA", "JANU", "sept", "Sept", "Marc", "Jan.",
                         "Marchh", "Ja n", "Janaury", "M\u00e4r", "\u00c4ugust", "March 89"};
  for (const char* text : texts) {
    ProductionHistory history;
    history.monthIndex = 5;
    parseMonthName(text, history);
    EXPECT_EQ(history.monthIndex, 5.0f) << "\"" << text << "\"";
  }
}

// The same well typed with "Mar", "MAR" and "march": the same table, dates
// and all, on the screen and on paper.
TEST(MonthNames, EveryFormOfAMonthGivesTheSameProjectionDates) {
  std::vector<std::string> screens;
  std::vector<std::string> reports;
  for (const char* month : {"MAR", "Mar", "march"}) {
    const std::string well =
        "kkACME\nW1\n" + std::string(month) + "\n89\n18.5\n0.06\n0.05\n1200\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n";
    // Each spelling gets two runs, because the y that prints the report moves the dialogue on from
    // the table. Points for March to May put the first projected month in June.
    belko_testing::BelkoRun run(well + "1\n3\n");
    EXPECT_EQ(run.console.row(3).substr(0, 20), "              Jun 89") << month << "\n" << run.console.screen();
    EXPECT_EQ(run.console.row(4).substr(0, 20), "              Jul 89") << month << "\n" << run.console.screen();
    EXPECT_EQ(run.console.row(5).substr(0, 20), "              Aug 89") << month << "\n" << run.console.screen();
    screens.push_back(run.console.screen());
    belko_testing::BelkoRun printed(well + "1\n3\ny\n");
    ASSERT_EQ(printed.printer.jobs.size(), 1u) << month;
    reports.push_back(printed.printer.jobs[0]);
  }
  EXPECT_EQ(screens[1], screens[0]);
  EXPECT_EQ(screens[2], screens[0]);
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_EQ(reports[2], reports[0]);
  EXPECT_NE(reports[0].find("              Jun 89 "), std::string::npos) << reports[0];
}

TEST(ZeroEntry, TheNoticeShowsItsLinesAndWaitsForAKey) {
  const char* zeros[] = {"0", "0.0", "-0", "0e5", "", "   "};
  // Typed after a month of oil, and after a month shut in: a zero is never
  // taken for a shut-in month.
  for (const char* before : {"100\n", "shut in\n"}) {
    for (const char* zero : zeros) {
      ScriptedConsole console{typed(std::string(before) + zero + "\n")};
      Console belko(console.terminal);
      BelkoRecords records;
      records.history.pointCount = 6;
      EXPECT_EQ(runStates(DialogueState::DataPointEntry, DialogueState::EconomicEntry, belko, records),
                DialogueState::ZeroEntryNotice)
          << "\"" << zero << "\" is a zero after " << before;
      expectScreen(console, {
                                {4, "          A zero entry is not permitted, entering a zero creates"},
                                {5, "          improbable answers.  Discard the zero entry and adjust"},
                                {6, "          the number of entry points to a realistic value then"},
                                {7, "          start over."},
                                {9, "          Enter any key to continue"},
                            });
    }
  }
}

// A zero at point 3 of 6: after a key the month prompt is the top line of a
// cleared screen, and the next fit knows nothing of the two points before.
TEST(ZeroEntry, TheWholeEconomicEntryIsAskedAgainAndTheAbandonedPointsAreNotUsed) {
  // The k passes the notice, and the keys then end at the month prompt, so runStates returns
  // EconomicEntry although it was to go on to the menu.
  ScriptedConsole console{typed("900\n800\n0\nk")};
  Console belko(console.terminal);
  BelkoRecords records;
  records.economics.operatorName = "ACME";
  records.economics.wellName = "W1";
  records.history.firstMonthText = "JAN";
  records.history.pointCount = 6;
  EXPECT_EQ(runStates(DialogueState::DataPointEntry, DialogueState::MainMenu, belko, records),
            DialogueState::EconomicEntry);
  expectScreen(console, {{0, "Enter month of 1st entry (MMM):"}});

  // The same records and console go on, so sums of 900 and 800 still in the fit would spoil the
  // match with 100 and 50.
  console.keys.add(typed(kEconomics + "2\n100\n50\n"));
  EXPECT_EQ(runStates(DialogueState::EconomicEntry, DialogueState::MainMenu, belko, records), DialogueState::MainMenu);
  expectSameFit(fitOf({100, 50}), records.fit);
  // The names are not asked for again after a zero, so they must outlast the return to the
  // economic entry.
  EXPECT_EQ(records.economics.operatorName, "ACME");
  EXPECT_EQ(records.economics.wellName, "W1");
  // The abandoned pass had moved the cursor on to March; "DEC" sets it again.
  EXPECT_EQ(records.history.firstProjectedMonthIndex, 1.0f);
  EXPECT_EQ(records.history.firstProjectedYear, 100.0f);
}

}  // namespace
