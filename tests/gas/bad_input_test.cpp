// Bad input at every prompt of TARVO: each prompt takes it, asks again with
// a reason, or ends the program as its rules say, and the run goes on to its
// end without a crash, a trap or an undefined number on the screen, the
// chart or the paper.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gas/tarvo.h"
#include "tests/support/answering_keys.h"
#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::AnsweringKeys;
using Kind = AnsweringKeys::Kind;
using Rule = AnsweringKeys::Rule;

const plot::Display kGraphics{true, true, false};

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

// Whether the text holds "inf" or "nan" as a word of its own (also "-nan",
// "infinity", "INF"), as printf writes a number without a value.
bool holdsUndefinedNumber(std::string_view text) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (std::size_t at = text.find_first_of("iInN"); at != std::string_view::npos && at + 3 <= text.size();
       at = text.find_first_of("iInN", at + 1)) {
    const std::string word{lower(text[at]), lower(text[at + 1]), lower(text[at + 2])};
    if (word != "inf" && word != "nan") continue;
    if (at > 0 && letter(text[at - 1])) continue;
    std::size_t end = at + 3;
    if (word == "inf" && text.substr(end, 5) == "inity") end += 5;
    if (end < text.size() && letter(text[end])) continue;
    return true;
  }
  return false;
}

// The first piece of output (a screen send or a printed report) that holds
// an undefined number, or nothing. What was typed is left out: typed keys
// are echoed one send each, a piped line at the start of the send after it,
// and the header texts are shown wherever the well is named.
std::optional<std::string> undefinedNumberIn(const TarvoRun& run) {
  std::vector<std::string> typedWords;
  for (const auto& answer : run.keys.answers())
    if (holdsUndefinedNumber(answer.answer)) typedWords.push_back(answer.answer);
  auto undefinedIn = [&](std::string_view output) {
    if (!holdsUndefinedNumber(output)) return false;
    std::string text(output);
    for (const std::string& word : typedWords)
      for (std::size_t at; (at = text.find(word)) != std::string::npos;) text.erase(at, word.size());
    return holdsUndefinedNumber(text);
  };
  const std::string_view bytes = run.device.bytes;
  std::size_t start = 0;
  for (std::size_t end : run.device.sendEnds) {
    const std::string_view send = bytes.substr(start, end - start);
    start = end;
    if (undefinedIn(send)) return "on the screen: " + std::string(send.substr(0, 400));
  }
  for (const std::string& job : run.printer.jobs)
    if (undefinedIn(job)) return "on the paper: " + job.substr(0, 400);
  return std::nullopt;
}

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

enum class Value {
  Letters, Empty, LongLetters, LongDigits, NulBytes, InvalidUtf8, Huge, MinusHuge, Tiny, Nan, Inf, MinusInf,
  Comma, Quotes,
  KeyLetter, KeyEnter, KeyNul, KeyInvalid, KeyEscape, KeyDigit,
};

const std::map<Value, std::pair<const char*, std::string>> kValues = {
    {Value::Letters, {"letters", "abc"}},
    {Value::Empty, {"an empty line", ""}},
    {Value::LongLetters, {"100,000 letters", std::string(100000, 'x')}},
    {Value::LongDigits, {"100,000 digits", std::string(100000, '9')}},
    {Value::NulBytes, {"NUL bytes inside 12", std::string("1\0\0" "2", 4)}},
    {Value::InvalidUtf8, {"invalid UTF-8", "\xff\xfe\xc3"}},
    {Value::Huge, {"1e308", "1e308"}},
    {Value::MinusHuge, {"-1e308", "-1e308"}},
    {Value::Tiny, {"1e-320", "1e-320"}},
    {Value::Nan, {"nan", "nan"}},
    {Value::Inf, {"inf", "inf"}},
    {Value::MinusInf, {"-inf", "-inf"}},
    {Value::Comma, {"a comma", "1,5"}},
    {Value::Quotes, {"quotes", "\"5\""}},
    {Value::KeyLetter, {"the key x", "x"}},
    {Value::KeyEnter, {"Enter", ""}},
    {Value::KeyNul, {"a NUL", std::string(1, '\0')}},
    {Value::KeyInvalid, {"a byte of no character", "\xff"}},
    {Value::KeyEscape, {"Escape", "\x1b"}},
    {Value::KeyDigit, {"the key 3", "3"}},
};

const std::vector<Value> kLineValues = {Value::Letters, Value::Empty, Value::LongLetters, Value::LongDigits,
                                        Value::NulBytes, Value::InvalidUtf8, Value::Huge, Value::MinusHuge,
                                        Value::Tiny, Value::Nan, Value::Inf, Value::MinusInf,
                                        Value::Comma, Value::Quotes};
const std::vector<Value> kKeyValues = {Value::KeyLetter, Value::KeyEnter, Value::KeyNul,
                                       Value::KeyInvalid, Value::KeyEscape, Value::KeyDigit};
// Lines that hold no number: readNumber takes them as 0.
const std::vector<Value> kNoNumber = {Value::Letters, Value::Empty, Value::LongLetters, Value::InvalidUtf8,
                                      Value::Nan, Value::Inf, Value::MinusInf, Value::Quotes};

enum class Reaction { Taken, AskedAgain, Ends };
struct Expectation {
  Reaction reaction = Reaction::Taken;
  std::string reason;  // for AskedAgain: the line above the prompt asked again
};

const Expectation kTaken{};
const Expectation kEnds{Reaction::Ends, ""};
Expectation again(const std::string& reason) { return {Reaction::AskedAgain, reason}; }

const std::string kTooLarge = "That number is too large.";
const std::string kBelowZeroPsia = "That is below 0 psia (gauge plus pressure base).";
const std::string kCountRange = "The number of points must be from 2 to 36.";

// One prompt of the sweep, the values it is given, and how it takes each;
// a value not listed is taken.
struct SweptPrompt {
  std::string prompt;  // the text of its rule
  std::vector<Value> values;
  std::map<Value, Expectation> expected;
  bool tubingOnly = false;
  std::map<Value, Expectation> atTubingHead = {};  // where the tubing source differs
};

std::map<Value, Expectation> each(const std::vector<Value>& values, const Expectation& expectation,
                                  std::map<Value, Expectation> more = {}) {
  for (Value value : values) more.emplace(value, expectation);
  return more;
}

std::vector<Value> without(std::vector<Value> values, Value left) {
  std::erase(values, left);
  return values;
}

const std::vector<SweptPrompt> kPrompts = {
    {"Enter operators name  :", kLineValues, {{Value::Empty, kEnds}}},
    {"Enter well/lease name :", kLineValues, {}},
    {"Enter location        :", kLineValues, {}},
    {"Enter county          :", kLineValues, {}},
    {"Enter state           :", kLineValues, {}},
    {"2-Tubing pressure", kKeyValues, each(kKeyValues, kEnds)},
    {"Are liquids produced (y/n) ?", kKeyValues, {}, true},
    {"Enter depth of production (feet)", kLineValues, {{Value::LongDigits, again(kTooLarge)}}, false,
     {{Value::Huge, again("The depth must be at most 100000 feet.")}}},
    {"Enter temperature (deg. F) of formation", kLineValues, {{Value::LongDigits, again(kTooLarge)}}},
    {"Enter pressure base (psig)", kLineValues,
     {{Value::LongDigits, again(kTooLarge)}, {Value::MinusHuge, again("The pressure base must be 0 or more.")}}},
    {"Enter number of data points (max of 36)", kLineValues,
     each(kNoNumber, again(kCountRange),
          {{Value::LongDigits, again(kTooLarge)},
           {Value::Huge, again(kCountRange)},
           {Value::MinusHuge, again(kCountRange)},
           {Value::Tiny, again(kCountRange)},
           {Value::Comma, again(kCountRange)}})},
    {"Enter pressure (psig) at point No.", kLineValues,
     {{Value::LongDigits, again(kTooLarge)}, {Value::MinusHuge, again(kBelowZeroPsia)}}},
    {"Enter well head temp.(deg. F) at point No.", kLineValues, {{Value::LongDigits, again(kTooLarge)}}},
    {"Enter production (mcf) at point No.", kLineValues, {{Value::LongDigits, again(kTooLarge)}}},
    {"Enter specific gravity of gas at point No.", kLineValues, {{Value::LongDigits, again(kTooLarge)}}},
    {"Enter API gravity of fluid at point No.", kLineValues, {{Value::LongDigits, again(kTooLarge)}}, true},
    {"Enter GFR (cu.ft./bbl.) at point No.", kLineValues,
     each(kNoNumber, again("The GFR must be above 0."),
          {{Value::LongDigits, again(kTooLarge)}, {Value::MinusHuge, again("The GFR must be above 0.")}}),
     true},
    // 1e-320 has a test of its own: it makes a million rows
    {"Enter P/Z projection decrements (psi)", without(kLineValues, Value::Tiny),
     each(kNoNumber, kEnds,
          {{Value::LongDigits, again(kTooLarge)},
           {Value::MinusHuge, again("A negative decrement never reaches abandonment.")}})},
    {"Enter abandonment pressure (psig)", kLineValues,
     {{Value::LongDigits, again(kTooLarge)}, {Value::MinusHuge, again(kBelowZeroPsia)}}},
    {"Cumulative mcf at", kKeyValues, {}},
    {"Do you want a graph (y/n) ?", kKeyValues, {}},
    {"Do you want a print out (y/n) ?", kKeyValues, {}},
};

// The row above the cursor when the answer was asked for.
std::string rowAbovePrompt(const AnsweringKeys::Answer& answer) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = answer.screen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(answer.screen.substr(start, end - start));
  for (int r = answer.cursorRow - 1; r >= 0; --r)
    if (!rows[static_cast<std::size_t>(r)].empty()) return rows[static_cast<std::size_t>(r)];
  return {};
}

// The last answers of a run, for a failure message.
std::string lastAnswers(const AnsweringKeys& keys) {
  const std::string all = keys.transcript();
  return all.size() > 3000 ? "...\n" + all.substr(all.size() - 3000) : all;
}

void checkRun(const SweptPrompt& swept, Value value, bool tubing, bool interactive) {
  const auto& [name, text] = kValues.at(value);
  SCOPED_TRACE(std::string(tubing ? "tubing with liquids" : "formation") + (interactive ? ", typed" : ", piped") +
               ": " + name + " at \"" + swept.prompt + "\"");
  std::vector<Rule> rules = wellAnswers(tubing);
  std::size_t rule = 0;
  while (rules[rule].prompt != swept.prompt) ++rule;
  rules[rule].answers.insert(rules[rule].answers.begin(), text);
  const TarvoRun run(rules, interactive);
  const auto& answers = run.keys.answers();

  ASSERT_FALSE(run.stuckAt) << "stuck at the prompt \"" << *run.stuckAt << "\"; answers:\n" << lastAnswers(run.keys);
  EXPECT_EQ(run.status, 0) << lastAnswers(run.keys);
  if (const auto undefined = undefinedNumberIn(run)) ADD_FAILURE() << "an undefined number " << *undefined;

  std::size_t at = 0;
  while (at < answers.size() && answers[at].prompt.find(swept.prompt) == std::string::npos) ++at;
  ASSERT_LT(at, answers.size()) << "the prompt never came:\n" << lastAnswers(run.keys);
  const Expectation expected = tubing && swept.atTubingHead.count(value) ? swept.atTubingHead.at(value)
                               : swept.expected.count(value)               ? swept.expected.at(value)
                                                                           : kTaken;
  const bool last = at + 1 == answers.size();
  switch (expected.reaction) {
    case Reaction::Ends:
      EXPECT_TRUE(last) << "the program went on to \"" << (last ? "" : answers[at + 1].prompt) << "\"";
      break;
    case Reaction::AskedAgain:
      ASSERT_FALSE(last) << "the program ended";
      EXPECT_EQ(answers[at + 1].prompt, answers[at].prompt) << lastAnswers(run.keys);
      EXPECT_EQ(rowAbovePrompt(answers[at + 1]), expected.reason) << answers[at + 1].screen;
      break;
    case Reaction::Taken:
      ASSERT_FALSE(last) << "the program ended";
      EXPECT_NE(answers[at + 1].prompt, answers[at].prompt) << answers[at + 1].screen;
      break;
  }
}

void sweep(bool tubing, bool interactive) {
  for (const SweptPrompt& swept : kPrompts) {
    if (swept.tubingOnly && !tubing) continue;
    for (Value value : swept.values) checkRun(swept, value, tubing, interactive);
  }
}

TEST(TarvoBadInput, EveryPromptOfAFormationWellTakesRefusesOrEndsAsItsRulesSayAndTheRunEndsCleanly) {
  sweep(false, true);
}

TEST(TarvoBadInput, EveryPromptOfATubingWellWithLiquidsTakesRefusesOrEndsAsItsRulesSayAndTheRunEndsCleanly) {
  sweep(true, true);
}

TEST(TarvoBadInput, PipedLinesWithNulBytesAndInvalidUtf8AreTakenAsTypedOnes) { sweep(true, false); }

// A step that does not lower P/Z makes the same row for ever: the projection
// stops at its row limit and the pass goes on to the chart and the report.
TEST(TarvoBadInput, ADecrementTooSmallToLowerPzStopsAtTheRowLimitAndThePassGoesOn) {
  const SweptPrompt decrement{"Enter P/Z projection decrements (psi)", {Value::Tiny}, {}};
  checkRun(decrement, Value::Tiny, false, true);
}

}  // namespace

namespace {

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
