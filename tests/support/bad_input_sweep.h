#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/answering_keys.h"
#include "tests/support/scripted_terminal.h"

// What the sweeps of bad input at every prompt share: the bad values, how a
// prompt may take one, and the checks of a whole run.

namespace testing_support {

enum class Bad {
  Letters, Empty, LongLetters, LongDigits, NulBytes, InvalidUtf8, Huge, MinusHuge, Tiny, Nan, Inf, MinusInf,
  Comma, Quotes,
  LargestSingle, MinusLargestSingle,  // at the edge of single precision
  KeyLetter, KeyEnter, KeyNul, KeyInvalid, KeyEscape, KeyDigit,
};

// A name for a failure message, and the text typed (a key: its first character).
const char* badName(Bad value);
const std::string& badText(Bad value);

// The bad lines of every sweep, and the bad keys.
inline const std::vector<Bad> kBadLines = {Bad::Letters, Bad::Empty, Bad::LongLetters, Bad::LongDigits,
                                           Bad::NulBytes, Bad::InvalidUtf8, Bad::Huge, Bad::MinusHuge,
                                           Bad::Tiny, Bad::Nan, Bad::Inf, Bad::MinusInf,
                                           Bad::Comma, Bad::Quotes};
inline const std::vector<Bad> kBadKeys = {Bad::KeyLetter, Bad::KeyEnter, Bad::KeyNul,
                                          Bad::KeyInvalid, Bad::KeyEscape, Bad::KeyDigit};

enum class Reaction { Taken, AskedAgain, Ends };
struct Expectation {
  Reaction reaction = Reaction::Taken;
  std::string reason;  // for AskedAgain: the line above the prompt asked again
};
inline const Expectation kTaken{};
inline const Expectation kEnds{Reaction::Ends, ""};
inline Expectation again(const std::string& reason) { return {Reaction::AskedAgain, reason}; }

// The expectation of each of the values, and of the ones in `more`.
std::map<Bad, Expectation> each(const std::vector<Bad>& values, const Expectation& expectation,
                                std::map<Bad, Expectation> more = {});
std::vector<Bad> without(std::vector<Bad> values, Bad left);

// Whether the text holds "inf" or "nan" as a word of its own (also "-nan",
// "infinity", "INF"), as printf writes a number without a value.
bool holdsUndefinedNumber(std::string_view text);

// The first piece of output (a screen send or a printed report) that holds
// an undefined number, or nothing. What was typed is left out: typed keys
// are echoed one send each, a piped line comes at the start of the send
// after it, and typed names are shown wherever the well is named.
std::optional<std::string> undefinedNumberIn(const AnsweringKeys& keys, const CapturedDevice& device,
                                             const std::vector<std::string>& printed);

// The rules with the text given first at the rule of that prompt.
std::vector<AnsweringKeys::Rule> answeringFirst(std::vector<AnsweringKeys::Rule> rules, const std::string& prompt,
                                                const std::string& text);

// Checks that the first answer at the prompt (while the text is on the
// screen) was taken, asked again with the reason, or ended the run, as
// expected.
void expectReaction(const AnsweringKeys& keys, const std::string& prompt, const Expectation& expected,
                    const std::string& onScreen = "");

// The last answers of a run, for a failure message.
std::string lastAnswers(const AnsweringKeys& keys);

}  // namespace testing_support
