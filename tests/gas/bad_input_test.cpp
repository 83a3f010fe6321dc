// Bad input at every prompt of TARVO: each prompt takes it, asks again with
// a reason, or ends the program as its rules say, and the run goes on to its
// end without a crash, a trap or an undefined number on the screen, the
// chart or the paper.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gas/tarvo.h"
#include "tests/support/bad_input_sweep.h"
#include "tests/support/scripted_terminal.h"

namespace {

using namespace testing_support;
using Kind = AnsweringKeys::Kind;
using Rule = AnsweringKeys::Rule;

const platform::Display kGraphics{true, true, false};

// One TARVO run answered by the rules, typed at a keyboard or piped.
struct TarvoRun {
  TarvoRun(std::vector<Rule> rules, bool interactive) : keys(std::move(rules), interactive), terminal(keys, device) {
    keys.watch(terminal);
    try {
      status = runTarvo(terminal, printer, kGraphics);
    } catch (const testing_support::Unanswered& unanswered) {
      stuckAt = unanswered.prompt;
    }
  }
  AnsweringKeys keys;
  testing_support::CapturedDevice device;
  platform::Terminal terminal;
  testing_support::RecordingPrinter printer;
  int status = -1;
  std::optional<std::string> stuckAt;
};

// The answers of a well that goes through one pass with its chart and its
// report and then ends: three readings at the formation or, with liquids, at
// the tubing head.
std::vector<Rule> wellAnswers(bool tubing) {
  return {
      {"Enter any key to continue", Kind::Key, {" "}},
      {"Enter any key", Kind::Key, {" "}},
      {"Enter operators name  :", Kind::Line, {"ACME GAS"}},
      {"Enter well/lease name :", Kind::Line, {"SMITH 1"}},
      {"Enter location        :", Kind::Line, {"SEC 12"}},
      {"Enter county          :", Kind::Line, {"CADDO"}},
      {"Enter state           :", Kind::Line, {"OK"}},
      {"2-Tubing pressure", Kind::Key, {tubing ? "2" : "1"}},
      {"Are liquids produced (y/n) ?", Kind::Key, {"y"}},
      {"Enter depth of production (feet)", Kind::Line, {"5000"}},
      {"Enter temperature (deg. F) of formation", Kind::Line, {"200"}},
      {"Enter pressure base (psig)", Kind::Line, {"14.65"}},
      {"Enter number of data points (max of 36)", Kind::Line, {"3"}},
      {"Enter pressure (psig) at point No.", Kind::Line, {"3000", "2500", "2000"}},
      {"Enter well head temp.(deg. F) at point No.", Kind::Line, {"70"}},
      {"Enter production (mcf) at point No.", Kind::Line, {"0", "1000000", "2000000"}},
      {"Enter specific gravity of gas at point No.", Kind::Line, {"0.7"}},
      {"Enter API gravity of fluid at point No.", Kind::Line, {"50"}},
      {"Enter GFR (cu.ft./bbl.) at point No.", Kind::Line, {"20000"}},
      {"Enter P/Z projection decrements (psi)", Kind::Line, {"500", "0"}},
      {"Enter abandonment pressure (psig)", Kind::Line, {"100"}},
      // the key after the projection, which has no prompt
      {"Cumulative mcf at", Kind::Key, {" "}},
      {"No trend line", Kind::Key, {" "}},
      {"No projection", Kind::Key, {" "}},
      {"Do you want a graph (y/n) ?", Kind::Key, {"y"}},
      {"Do you want a print out (y/n) ?", Kind::Key, {"y"}},
  };
}

// Lines that hold no number: readNumber takes them as 0.
const std::vector<Bad> kNoNumber = {Bad::Letters, Bad::Empty, Bad::LongLetters, Bad::InvalidUtf8,
                                    Bad::Nan, Bad::Inf, Bad::MinusInf, Bad::Quotes};

const std::string kTooLarge = "That number is too large.";
const std::string kBelowZeroPsia = "That is below 0 psia (gauge plus pressure base).";
const std::string kCountRange = "The number of points must be from 2 to 36.";
const std::string kSeparated = "Type the number without commas or other separators.";

// One prompt of the sweep, the values it is given, and how it takes each;
// a value not listed is taken.
struct SweptPrompt {
  std::string prompt;  // the text of its rule
  std::vector<Bad> values;
  std::map<Bad, Expectation> expected;
  bool tubingOnly = false;
  std::map<Bad, Expectation> atTubingHead = {};  // where the tubing source differs
};

const std::vector<SweptPrompt> kPrompts = {
    {"Enter operators name  :", kBadLines, {{Bad::Empty, kEnds}}},
    {"Enter well/lease name :", kBadLines, {}},
    {"Enter location        :", kBadLines, {}},
    {"Enter county          :", kBadLines, {}},
    {"Enter state           :", kBadLines, {}},
    {"2-Tubing pressure", kBadKeys, each(kBadKeys, kEnds)},
    {"Are liquids produced (y/n) ?", kBadKeys, {}, true},
    {"Enter depth of production (feet)", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::Comma, again(kSeparated)}}, false,
     {{Bad::Huge, again("The depth must be at most 100000 feet.")}, {Bad::Comma, again(kSeparated)}}},
    {"Enter temperature (deg. F) of formation", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::Comma, again(kSeparated)}}},
    {"Enter pressure base (psig)", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)},
      {Bad::MinusHuge, again("The pressure base must be 0 or more.")},
      {Bad::Comma, again(kSeparated)}}},
    {"Enter number of data points (max of 36)", kBadLines,
     each(kNoNumber, again(kCountRange),
          {{Bad::LongDigits, again(kTooLarge)},
           {Bad::Huge, again(kCountRange)},
           {Bad::MinusHuge, again(kCountRange)},
           {Bad::Tiny, again(kCountRange)},
           {Bad::Comma, again(kSeparated)}})},
    {"Enter pressure (psig) at point No.", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::MinusHuge, again(kBelowZeroPsia)}, {Bad::Comma, again(kSeparated)}}},
    {"Enter well head temp.(deg. F) at point No.", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::Comma, again(kSeparated)}}},
    {"Enter production (mcf) at point No.", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::Comma, again(kSeparated)}}},
    {"Enter specific gravity of gas at point No.", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::Comma, again(kSeparated)}}},
    {"Enter API gravity of fluid at point No.", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::Comma, again(kSeparated)}}, true},
    {"Enter GFR (cu.ft./bbl.) at point No.", kBadLines,
     each(kNoNumber, again("The GFR must be above 0."),
          {{Bad::LongDigits, again(kTooLarge)},
           {Bad::MinusHuge, again("The GFR must be above 0.")},
           {Bad::Comma, again(kSeparated)}}),
     true},
    // 1e-320 has a test of its own: it does not lower P/Z
    {"Enter P/Z projection decrements (psi)", without(kBadLines, Bad::Tiny),
     each(kNoNumber, kEnds,
          {{Bad::LongDigits, again(kTooLarge)},
           {Bad::MinusHuge, again("A negative decrement never reaches abandonment.")},
           {Bad::Comma, again(kSeparated)}})},
    {"Enter abandonment pressure (psig)", kBadLines,
     {{Bad::LongDigits, again(kTooLarge)}, {Bad::MinusHuge, again(kBelowZeroPsia)}, {Bad::Comma, again(kSeparated)}}},
    {"Cumulative mcf at", kBadKeys, {}},
    {"Do you want a graph (y/n) ?", kBadKeys, {}},
    {"Do you want a print out (y/n) ?", kBadKeys, {}},
};

void checkRun(const SweptPrompt& swept, Bad value, bool tubing, bool interactive) {
  SCOPED_TRACE(std::string(tubing ? "tubing with liquids" : "formation") + (interactive ? ", typed" : ", piped") +
               ": " + badName(value) + " at \"" + swept.prompt + "\"");
  const TarvoRun run(answeringFirst(wellAnswers(tubing), swept.prompt, badText(value)), interactive);
  ASSERT_FALSE(run.stuckAt) << "stuck at the prompt \"" << *run.stuckAt << "\"; answers:\n" << lastAnswers(run.keys);
  EXPECT_EQ(run.status, 0) << lastAnswers(run.keys);
  if (const auto undefined = undefinedNumberIn(run.keys, run.device, run.printer.jobs))
    ADD_FAILURE() << "an undefined number " << *undefined;
  const auto& expected = tubing && swept.atTubingHead.count(value) ? swept.atTubingHead : swept.expected;
  expectReaction(run.keys, swept.prompt, expected.count(value) ? expected.at(value) : kTaken);
}

void sweep(bool tubing, bool interactive) {
  for (const SweptPrompt& swept : kPrompts) {
    if (swept.tubingOnly && !tubing) continue;
    for (Bad value : swept.values) checkRun(swept, value, tubing, interactive);
  }
}

TEST(TarvoBadInput, EveryPromptOfAFormationWellTakesRefusesOrEndsAsItsRulesSayAndTheRunEndsCleanly) {
  sweep(false, true);
}

TEST(TarvoBadInput, EveryPromptOfATubingWellWithLiquidsTakesRefusesOrEndsAsItsRulesSayAndTheRunEndsCleanly) {
  sweep(true, true);
}

TEST(TarvoBadInput, PipedLinesWithNulBytesAndInvalidUtf8AreTakenAsTypedOnes) { sweep(true, false); }

// A step that does not lower P/Z would make the same row for ever: the
// projection stops after its first row and the pass goes on to the chart and
// the report.
TEST(TarvoBadInput, ADecrementTooSmallToLowerPzStopsTheRowsAndThePassGoesOn) {
  const SweptPrompt decrement{"Enter P/Z projection decrements (psi)", {Bad::Tiny}, {}};
  checkRun(decrement, Bad::Tiny, false, true);
}

// A base far below 0 once refused every pressure a user could type, so the
// points could never be entered.
TEST(TarvoBadInput, APressureBaseBelowZeroIsAskedAgainBeforeAnyPointDependsOnIt) {
  std::vector<Rule> rules = wellAnswers(false);
  for (Rule& rule : rules)
    if (rule.prompt == "Enter pressure base (psig)") rule.answers = {"-1e6", "-0.5", "0"};
  const TarvoRun run(rules, true);
  ASSERT_FALSE(run.stuckAt) << *run.stuckAt << "\n" << lastAnswers(run.keys);
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> bases;
  for (const auto& answer : run.keys.answers())
    if (answer.prompt.find("Enter pressure base") != std::string::npos) bases.push_back(answer.answer);
  EXPECT_EQ(bases, (std::vector<std::string>{"-1e6", "-0.5", "0"}));
  ASSERT_EQ(run.printer.jobs.size(), 1u);
  // At a base of 0 the first reading's P/Z is 3000 / 0.860.
  EXPECT_NE(run.printer.jobs[0].find("                    3000         0.860        3488"), std::string::npos)
      << run.printer.jobs[0];
}

}  // namespace

namespace {

// Numbers that double precision holds but the analysis cannot carry say so
// where their result would show, and the run goes on.
TEST(TarvoBadInput, NumbersThatOverflowTheAnalysisAreToldWhereTheirResultWouldShow) {
  struct Case {
    const char* prompt;
    const char* typed;
    bool tubing;
    const char* told;
  } cases[] = {
      // on top of a base of 1e308
      {"Enter pressure (psig) at point No.", "1.7e308", false, "Point No. 1 gives no finite P/Z; check its values."},
      {"Enter specific gravity of gas at point No.", "1e308", false,
       "Point No. 1: gravity 1e+308 gives a pseudo-critical pressure not above 0."},
      {"Enter production (mcf) at point No.", "1e308", false,
       "No trend line: these productions are too large or too close together to fit."},
      {"Enter abandonment pressure (psig)", "1e308", false, "No projection: the production it gives is too large to show."},
      {"Enter pressure base (psig)", "1e308", false, "No trend line: P/Z does not change with production."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " at \"" + c.prompt + "\"");
    std::vector<Rule> rules = answeringFirst(wellAnswers(c.tubing), c.prompt, c.typed);
    if (std::string(c.typed) == "1.7e308") rules = answeringFirst(rules, "Enter pressure base (psig)", "1e308");
    const TarvoRun run(rules, true);
    ASSERT_FALSE(run.stuckAt) << *run.stuckAt << "\n" << lastAnswers(run.keys);
    EXPECT_EQ(run.status, 0);
    bool told = false;
    for (const auto& answer : run.keys.answers()) told = told || answer.screen.find(c.told) != std::string::npos;
    EXPECT_TRUE(told) << "never told \"" << c.told << "\":\n" << lastAnswers(run.keys);
    if (const auto undefined = undefinedNumberIn(run.keys, run.device, run.printer.jobs))
      ADD_FAILURE() << "an undefined number " << *undefined;
  }
}

}  // namespace
