/*
 * Supplies the bad texts and judges how a run took them. answeringFirst() puts a text ahead of a
 * rule's usual answers; afterwards expectReaction() finds that answer in the log and compares it
 * with the next one, and undefinedNumberIn() searches the screen output and the reports. The run
 * must be over before expectReaction() is called, because an answer with none after it is taken as
 * the end of the program.
 */
#include "tests/support/bad_input_sweep.h"

#include <gtest/gtest.h>

#include <cctype>

namespace testing_support {

namespace {

// Each Bad needs an entry, as badName() and badText() look it up with at(), which throws if it is
// absent. The NUL text is given its length, 4, to keep its zeros, and is split so that the 2 does
// not join the octal escape.
const std::map<Bad, std::pair<const char*, std::string>> kValues = {
    {Bad::Letters, {"letters", "abc"}},
    {Bad::Empty, {"an empty line", ""}},
    {Bad::LongLetters, {"100,000 letters", std::string(100000, 'x')}},
    {Bad::LongDigits, {"100,000 digits", std::string(100000, '9')}},
    {Bad::NulBytes, {"NUL bytes inside 12", std::string("1\0\0" "2", 4)}},
    {Bad::InvalidUtf8, {"invalid UTF-8", "\xff\xfe\xc3"}},
    {Bad::Huge, {"1e308", "1e308"}},
    {Bad::MinusHuge, {"-1e308", "-1e308"}},
    {Bad::Tiny, {"1e-320", "1e-320"}},
    {Bad::Nan, {"nan", "nan"}},
    {Bad::Inf, {"inf", "inf"}},
    {Bad::MinusInf, {"-inf", "-inf"}},
    {Bad::Comma, {"a comma", "1,5"}},
    {Bad::Quotes, {"quotes", "\"5\""}},
    {Bad::LargestSingle, {"3.4e38", "3.4e38"}},
    {Bad::MinusLargestSingle, {"-3.4e38", "-3.4e38"}},
    {Bad::KeyLetter, {"the key x", "x"}},
    {Bad::KeyEnter, {"Enter", ""}},
    {Bad::KeyNul, {"a NUL", std::string(1, '\0')}},
    {Bad::KeyInvalid, {"a byte of no character", "\xff"}},
    {Bad::KeyEscape, {"Escape", "\x1b"}},
    {Bad::KeyDigit, {"the key 3", "3"}},
};

// The row above the cursor when the answer was asked for.
std::string rowAbovePrompt(const AnsweringKeys::Answer& answer) {
  // Only text ended by a line break becomes a row. The search then goes up from the row above the
  // cursor, passing over empty ones.
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = answer.screen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(answer.screen.substr(start, end - start));
  for (int r = answer.cursorRow - 1; r >= 0; --r)
    if (!rows[static_cast<std::size_t>(r)].empty()) return rows[static_cast<std::size_t>(r)];
  return {};
}

}  // namespace

const char* badName(Bad value) { return kValues.at(value).first; }
const std::string& badText(Bad value) { return kValues.at(value).second; }

std::map<Bad, Expectation> each(const std::vector<Bad>& values, const Expectation& expectation,
                                std::map<Bad, Expectation> more) {
  // emplace() leaves an existing entry alone, so what `more` says about a value wins over the
  // common expectation.
  for (Bad value : values) more.emplace(value, expectation);
  return more;
}

std::vector<Bad> without(std::vector<Bad> values, Bad left) {
  std::erase(values, left);
  return values;
}

bool holdsUndefinedNumber(std::string_view text) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (std::size_t at = text.find_first_of("iInN"); at != std::string_view::npos && at + 3 <= text.size();
       at = text.find_first_of("iInN", at + 1)) {
    const std::string word{lower(text[at]), lower(text[at + 1]), lower(text[at + 2])};
    if (word != "inf" && word != "nan") continue;
    // A letter on either side makes it part of a longer word: "finance" and "info" do not count,
    // while "-nan" and "inf;" do.
    if (at > 0 && letter(text[at - 1])) continue;
    std::size_t end = at + 3;
    // Steps over the rest of "infinity", whose next letter would otherwise rule it out below.
    if (word == "inf" && text.substr(end, 5) == "inity") end += 5;
    if (end < text.size() && letter(text[end])) continue;
    return true;
  }
  return false;
}

std::optional<std::string> undefinedNumberIn(const AnsweringKeys& keys, const CapturedDevice& device,
                                             const std::vector<std::string>& printed) {
  std::vector<std::string> typedWords;
  // Other answers are left out, as they cannot set off the search. It also means each word kept is
  // non-empty, so the erasing loop below comes to an end.
  for (const auto& answer : keys.answers())
    if (holdsUndefinedNumber(answer.answer)) typedWords.push_back(answer.answer);
  auto undefinedIn = [&](std::string_view output) {
    if (!holdsUndefinedNumber(output)) return false;
    std::string text(output);
    for (const std::string& word : typedWords)
      for (std::size_t at; (at = text.find(word)) != std::string::npos;) text.erase(at, word.size());
    return holdsUndefinedNumber(text);
  };
  const std::string_view bytes = device.bytes;
  std::size_t start = 0;
  // Each end is an offset into bytes: ends 5 and 12 give bytes 0 to 4 and 5 to 11. Sends are
  // searched one by one, so letters echoed in separate sends do not join into a word.
  for (std::size_t end : device.sendEnds) {
    const std::string_view send = bytes.substr(start, end - start);
    start = end;
    if (undefinedIn(send)) return "on the screen: " + std::string(send.substr(0, 400));
  }
  for (const std::string& job : printed)
    if (undefinedIn(job)) return "on the paper: " + job.substr(0, 400);
  return std::nullopt;
}

std::vector<AnsweringKeys::Rule> answeringFirst(std::vector<AnsweringKeys::Rule> rules, const std::string& prompt,
                                                const std::string& text) {
  for (AnsweringKeys::Rule& rule : rules) {
    // The whole prompt text of the rule must be equal here, not just contain the given one.
    if (rule.prompt == prompt) {
      rule.answers.insert(rule.answers.begin(), text);
      return rules;
    }
  }
  // Records a failure without stopping, and the rules go back unchanged.
  ADD_FAILURE() << "no rule for \"" << prompt << "\"";
  return rules;
}

void expectReaction(const AnsweringKeys& keys, const std::string& prompt, const Expectation& expected,
                    const std::string& onScreen) {
  const auto& answers = keys.answers();
  std::size_t at = 0;
  while (at < answers.size() && (answers[at].prompt.find(prompt) == std::string::npos ||
                                 answers[at].screen.find(onScreen) == std::string::npos))
    ++at;
  // A failed ASSERT leaves only this function; the caller carries on. It guards the indexing of
  // answers below.
  ASSERT_LT(at, answers.size()) << "the prompt never came:\n" << lastAnswers(keys);
  const bool last = at + 1 == answers.size();
  switch (expected.reaction) {
    case Reaction::Ends:
      EXPECT_TRUE(last) << "the program went on to \"" << (last ? "" : answers[at + 1].prompt) << "\"";
      break;
    case Reaction::AskedAgain:
      ASSERT_FALSE(last) << "the program ended";
      EXPECT_TRUE(askedAgain(answers[at], answers[at + 1]))
          << "asked \"" << answers[at + 1].prompt << "\" after \"" << answers[at].prompt << "\"";
      // The reason must equal the whole nearest non-empty row above the new prompt.
      EXPECT_EQ(rowAbovePrompt(answers[at + 1]), expected.reason) << answers[at + 1].screen;
      break;
    case Reaction::Taken:
      ASSERT_FALSE(last) << "the program ended";
      // Taken means that the next answer came from another rule, or that its prompt is not the end
      // of this one.
      EXPECT_FALSE(askedAgain(answers[at], answers[at + 1])) << answers[at + 1].screen;
      break;
  }
}

std::string lastAnswers(const AnsweringKeys& keys) {
  const std::string all = keys.transcript();
  // Keeps the last 3000 bytes, nearest to the failure, so the first line shown may be cut.
  return all.size() > 3000 ? "...\n" + all.substr(all.size() - 3000) : all;
}

}  // namespace testing_support
