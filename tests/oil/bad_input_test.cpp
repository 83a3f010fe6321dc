// Bad input at every prompt of BELKO: each prompt takes it, says "Redo from
// start", gives its reason and asks again, or ends the program as its rules
// say, and the run goes on through every kind of projection and report
// without a crash, a trap or an undefined number on the screen or the paper.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "oil/dialogue.h"
#include "tests/support/bad_input_sweep.h"

namespace {

using namespace belko;

using namespace testing_support;
using Kind = AnsweringKeys::Kind;
using Rule = AnsweringKeys::Rule;

// One BELKO run answered by the rules, typed at a keyboard or piped.
struct BelkoRun {
  BelkoRun(std::vector<Rule> rules, bool interactive) : keys(std::move(rules), interactive), terminal(keys, device) {
    keys.watch(terminal);
    try {
      status = runBelko(terminal, printer);
    } catch (const Unanswered& unanswered) {
      stuckAt = unanswered.prompt;
    }
  }
  AnsweringKeys keys;
  CapturedDevice device;
  platform::Terminal terminal;
  RecordingPrinter printer;
  int status = -1;
  std::optional<std::string> stuckAt;
};

const std::string kMainMenu = "3-Economic limit projection";
const std::string kLimitMenu = "0-Return to main menu";

// The answers of a well (August 89, three months, a steady price) that runs
// a hyperbolic and an exponential projection of a year and both
// economic-limit projections (to months 190 and 10),
// prints each, and ends at the main menu. The parameter items come first:
// their prompts begin with blanks, the entry prompts of the same words do not.
std::vector<Rule> wellAnswers() {
  return {
      {"Enter Any key", Kind::Key, {" "}},
      {"Enter any key to continue", Kind::Key, {" "}},
      {"Nothing was printed. Press any key", Kind::Key, {" "}},
      {"Enter Operator", Kind::Line, {"ACME"}},
      {"Enter well name", Kind::Line, {"W1"}},
      {"     Enter price per barrel", Kind::Line, {"18.5"}},
      {"     Enter annual price change", Kind::Line, {"0.06"}},
      {"     Enter state tax", Kind::Line, {"0.05"}},
      {"     Enter monthly operating expense", Kind::Line, {"1200"}},
      {"     Enter annual expense change", Kind::Line, {"0.03"}},
      {"     Enter division order interest", Kind::Line, {"0.875"}},
      {"     Enter working interest", Kind::Line, {"1"}},
      {"     Enter annual interest rate", Kind::Line, {"0.1"}},
      {"     Select", Kind::Line, {"n"}},
      {"Enter month of 1st entry (MMM):", Kind::Line, {"AUG"}},
      {"Enter two number year designation", Kind::Line, {"89"}},
      {"Enter gross oil price per bbl.", Kind::Line, {"18.5"}},
      {"Enter annual price change (decimal)", Kind::Line, {"0"}},
      {"Enter state severance tax (decimal)", Kind::Line, {"0.05"}},
      {"Enter monthly operating expense", Kind::Line, {"1200"}},
      {"Enter annual operating expense change (decimal)", Kind::Line, {"0.03"}},
      {"Enter division order interest", Kind::Line, {"0.875"}},
      {"Enter working interest fraction", Kind::Line, {"1"}},
      {"Enter annual interest rate, decimal", Kind::Line, {"0.1"}},
      {"Enter number of entry points", Kind::Line, {"3"}},
      {"Enter data point", Kind::Line, {"1000", "800", "640"}},
      {"Select", Kind::Line, {"1", "2", "3", "3", "0"}, kMainMenu},
      {"Select", Kind::Line, {"1", "2"}, kLimitMenu},
      {"Number of projections", Kind::Line, {"12"}},
      {"Is a print out desired (Y/N)", Kind::Line, {"y"}},
  };
}

// Lines that are not one number: "Redo from start".
const std::vector<Bad> kNotANumber = {Bad::Letters, Bad::LongLetters, Bad::LongDigits, Bad::InvalidUtf8,
                                      Bad::Huge, Bad::MinusHuge, Bad::Nan, Bad::Inf,
                                      Bad::MinusInf, Bad::Comma, Bad::Quotes};
// Lines that are 0: Enter alone, and a number too small for a single.
const std::vector<Bad> kZero = {Bad::Empty, Bad::Tiny};

const std::vector<Bad> kBelkoLines = [] {
  std::vector<Bad> lines = kBadLines;
  lines.push_back(Bad::LargestSingle);
  lines.push_back(Bad::MinusLargestSingle);
  return lines;
}();

// 12 (typed with NUL bytes inside) and more: refused as annual changes.
const std::vector<Bad> kTwelveAndMore = {Bad::NulBytes, Bad::LargestSingle};

const Expectation kRedo = again("Redo from start");
const Expectation kAnnualChange = again("An annual change must be below 12");
const Expectation kInterestRate = again("An annual interest rate must be above -12");

// One prompt of the sweep and how it takes each value; a value not listed
// is taken. `select` is the parameter menu's answer that leads to the
// prompt.
struct SweptPrompt {
  std::string prompt;  // the text of its rule
  std::map<Bad, Expectation> expected;
  std::string select = {};
  std::string onScreen = {};
};

std::map<Bad, Expectation> numeric(std::map<Bad, Expectation> more = {}) { return each(kNotANumber, kRedo, more); }

const std::vector<SweptPrompt> kPrompts = {
    {"Enter Operator", {}},
    {"Enter well name", {}},
    {"Enter month of 1st entry (MMM):", {}},
    {"Enter two number year designation", numeric()},
    {"Enter gross oil price per bbl.", numeric()},
    {"Enter annual price change (decimal)", numeric(each(kTwelveAndMore, kAnnualChange))},
    {"Enter state severance tax (decimal)", numeric()},
    {"Enter monthly operating expense", numeric()},
    {"Enter annual operating expense change (decimal)", numeric(each(kTwelveAndMore, kAnnualChange))},
    {"Enter division order interest", numeric()},
    {"Enter working interest fraction", numeric()},
    {"Enter annual interest rate, decimal", numeric({{Bad::MinusLargestSingle, kInterestRate}})},
    {"Enter number of entry points",
     numeric(each({Bad::Empty, Bad::Tiny, Bad::LargestSingle, Bad::MinusLargestSingle},
                  again("The number of entry points must be a whole number from 2 to 9999999")))},
    // 0 brings the zero-entry notice
    {"Enter data point", numeric({{Bad::MinusLargestSingle, again("A production figure cannot be negative")}})},
    {"Select", numeric(each(kZero, kEnds)), "", kMainMenu},
    {"Number of projections", numeric({{Bad::LargestSingle, again("The number of projections must be at most 16777216")}})},
    {"Is a print out desired (Y/N)", {}},
    {"Select", numeric(), "", kLimitMenu},
    // texts compared with "8": before it (and not a digit 1 to 8) end the run
    {"     Select",
     each({Bad::NulBytes, Bad::Huge, Bad::MinusHuge, Bad::Tiny, Bad::MinusInf, Bad::LargestSingle,
           Bad::MinusLargestSingle},
          kEnds, {{Bad::Comma, kRedo}})},
    {"     Enter price per barrel", numeric(), "1"},
    {"     Enter annual price change", numeric(each(kTwelveAndMore, kAnnualChange)), "2"},
    {"     Enter state tax", numeric(), "3"},
    {"     Enter monthly operating expense", numeric(), "4"},
    {"     Enter annual expense change", numeric(each(kTwelveAndMore, kAnnualChange)), "5"},
    {"     Enter division order interest", numeric(), "6"},
    {"     Enter working interest", numeric(), "7"},
    {"     Enter annual interest rate", numeric({{Bad::MinusLargestSingle, kInterestRate}}), "8"},
};

void checkRun(const SweptPrompt& swept, Bad value, bool interactive) {
  SCOPED_TRACE(std::string(interactive ? "typed: " : "piped: ") + badName(value) + " at \"" + swept.prompt + "\"" +
               (swept.onScreen.empty() ? "" : " under \"" + swept.onScreen + "\""));
  std::vector<Rule> rules = wellAnswers();
  for (Rule& rule : rules) {
    if (rule.prompt == swept.prompt && rule.onScreen == swept.onScreen)
      rule.answers.insert(rule.answers.begin(), badText(value));
    if (!swept.select.empty() && rule.prompt == "     Select") rule.answers = {swept.select, "n"};
  }
  const BelkoRun run(rules, interactive);
  ASSERT_FALSE(run.stuckAt) << "stuck at the prompt \"" << *run.stuckAt << "\"; answers:\n" << lastAnswers(run.keys);
  EXPECT_EQ(run.status, 0) << lastAnswers(run.keys);
  if (const auto undefined = undefinedNumberIn(run.keys, run.device, run.printer.jobs))
    ADD_FAILURE() << "an undefined number " << *undefined;
  const auto expected = swept.expected.count(value) ? swept.expected.at(value) : kTaken;
  expectReaction(run.keys, swept.prompt, expected, swept.onScreen);
}

void sweep(bool interactive) {
  for (const SweptPrompt& swept : kPrompts)
    for (Bad value : kBelkoLines) checkRun(swept, value, interactive);
}

TEST(BelkoBadInput, EveryPromptTakesRedoesRefusesOrEndsAsItsRulesSayAndTheRunEndsCleanly) { sweep(true); }

TEST(BelkoBadInput, PipedLinesWithNulBytesAndInvalidUtf8AreTakenAsTypedOnes) { sweep(false); }

}  // namespace
