#include "oil/typed_input.h"

#include <array>
#include <cfloat>
#include <charconv>

#include "platform/base/utf8.h"

namespace belko {

namespace {

constexpr std::string_view kRedo = "Redo from start";
constexpr std::string_view kAskMark = "? ";

// The digits of a number a single holds exactly whatever they are (10^7 <
// 2^24), and the powers of ten that it holds exactly, 10^0 to 10^10.
constexpr size_t kShortDigits = 7;
constexpr long kMostExactPower = 10;
constexpr std::array<float, kMostExactPower + 1> kExactPowers = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// The quotient and product of singles are rounded to a single once, not
// worked in a wider type first.
static_assert(FLT_EVAL_METHOD == 0);

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<float> parseNumber(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (text.empty()) return 0.0f;

  size_t at = 0;
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') ++at;
  const size_t mantissaAt = at;
  size_t mantissaDigits = 0;
  long decimals = 0;
  // The mantissa's digits as a whole number, while it has few enough for
  // the short way below.
  long whole = 0;
  auto takeDigit = [&] {
    if (++mantissaDigits <= kShortDigits) whole = whole * 10 + (text[at] - '0');
    ++at;
  };
  while (at < text.size() && isDigit(text[at])) takeDigit();
  if (at < text.size() && text[at] == '.') {
    ++at;
    for (; at < text.size() && isDigit(text[at]); ++decimals) takeDigit();
  }
  if (mantissaDigits == 0) return std::nullopt;
  const std::string_view mantissa = text.substr(mantissaAt, at - mantissaAt);
  long exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    const bool negativeExponent = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponentDigits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at, ++exponentDigits) {
      if (exponent < 100000) exponent = exponent * 10 + (text[at] - '0');
    }
    if (exponentDigits == 0) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return std::nullopt;

  // A short figure, as most are typed ("812.35"): its digits as a whole
  // number below 10^7 (< 2^24) and a power of ten up to 10^10 (5^10 <
  // 2^24) are both exact in a single, so one single division or product of
  // them is the single nearest to the text, the value from_chars finds by
  // the general way below.
  const long scale = decimals - exponent;  // the number is the whole number / 10^scale
  if (mantissaDigits <= kShortDigits && scale >= -kMostExactPower && scale <= kMostExactPower) {
    const float digits = static_cast<float>(whole);
    const float magnitude = scale >= 0 ? digits / kExactPowers[scale] : digits * kExactPowers[-scale];
    return negative ? -magnitude : magnitude;
  }

  float magnitude = 0;
  const std::string_view unsignedNumber = text.substr(mantissaAt);
  const auto parsed = std::from_chars(unsignedNumber.data(), unsignedNumber.data() + unsignedNumber.size(), magnitude);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Too large or too small for a single: the power of ten of the first
    // significant digit tells which.
    const size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos) return negative ? -0.0f : 0.0f;
    const size_t pointAt = mantissa.find('.');
    const long wholeDigits = static_cast<long>(pointAt == std::string_view::npos ? mantissa.size() : pointAt);
    const long position = static_cast<long>(firstSignificant) < wholeDigits
                              ? wholeDigits - static_cast<long>(firstSignificant) - 1
                              : wholeDigits - static_cast<long>(firstSignificant);
    if (position + exponent >= 0) return std::nullopt;
    magnitude = 0;
  } else if (parsed.ec != std::errc{} || parsed.ptr != unsignedNumber.data() + unsignedNumber.size()) {
    return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

std::string_view productionRefusal(float barrels) {
  if (barrels < 0) return "A production figure cannot be negative";
  return {};
}

NumberOrWord numberOrWord(std::string_view line, std::string_view (*refusal)(float value), std::string_view word,
                          std::string_view wordRefusal) {
  if (!word.empty() && platform::sameAsciiLetters(trimmed(line), word)) {
    if (wordRefusal.empty()) return NumberOrWord{true, std::nullopt, {}, {}};
    return NumberOrWord{false, std::nullopt, wordRefusal, {}};
  }
  const std::optional<float> value = parseNumber(line);
  if (!value) return NumberOrWord{false, std::nullopt, kRedo, kRedo};
  const std::string_view reason = refusal ? refusal(*value) : std::string_view{};
  if (reason.empty()) return NumberOrWord{true, value, {}, {}};
  return NumberOrWord{false, std::nullopt, reason, reason};
}

std::optional<std::string> parseTextItem(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (!text.empty() && text.front() == '"') {
    const size_t closing = text.find('"', 1);
    // An unclosed quote runs to the end of the line.
    if (closing == std::string_view::npos) return std::string(text.substr(1));
    // Trailing blanks are already trimmed, so the closing quote must be the last character. A
    // comma between the quotes is kept, since this branch returns before the comma test.
    if (closing + 1 != text.size()) return std::nullopt;
    return std::string(text.substr(1, closing - 1));
  }
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}
Console::Console(platform::Terminal& terminal) : terminal_(terminal), screen_(terminal) {}

void Console::clearConsole() {
  // Gathered text goes out first; sent after the clearing, it would turn up on the empty screen.
  screen_.sendLine();
  terminal_.clear();
  terminal_.moveCursor(0, 0);
  screen_.lineStarted();
}

// The terminal hands over a whole escape sequence as one key, so nothing of
// an arrow or function key is left for the next input.
void Console::awaitKey(const platform::Wait& wait) {
  screen_.sendLine();
  terminal_.readKey(wait);
}

std::string Console::readAnswer(const platform::Wait& wait, std::string_view prompt) {
  screen_.writeText(prompt);
  // readLine uses the terminal itself, so the prompt must have left the stream by now.
  screen_.sendLine();
  std::string line = terminal_.readLine(wait);
  // Enter moved the cursor without the stream's knowledge; otherwise its column would still count
  // the prompt.
  screen_.lineStarted();
  return line;
}

void Console::showPrintProblem(const std::string& problem) {
  screen_.sendLine();
  platform::showPrintProblem(terminal_, problem);
  screen_.lineStarted();
}

void Console::writeLine(std::string_view text) {
  screen_.writeText(text);
  screen_.endLine();
}

float Console::inputNumber(const platform::Wait& wait, std::string_view prompt, bool askMark) {
  return inputNumber(wait, prompt, askMark, nullptr);
}

float Console::inputNumber(const platform::Wait& wait, std::string_view prompt, bool askMark, Refusal refusal) {
  return *inputNumberOrWord(wait, prompt, askMark, refusal, {}, {});
}

std::optional<float> Console::inputNumberOrWord(const platform::Wait& wait, std::string_view prompt, bool askMark,
                                                Refusal refusal, std::string_view word, std::string_view wordRefusal) {
  // The mark alone (a month's figure) or after the prompt, the same text.
  std::string_view shown = prompt;
  if (askMark && prompt.empty()) {
    shown = kAskMark;
  } else if (askMark) {
    markedPrompt_.assign(prompt);
    markedPrompt_ += kAskMark;
    shown = markedPrompt_;
  }
  for (;;) {
    const std::string line = readAnswer(wait, shown);
    if (terminal_.inputEnded()) return 0.0f;  // nothing typed, nothing asked again
    const NumberOrWord answer = numberOrWord(line, refusal, word, wordRefusal);
    if (answer.taken) return answer.value;
    terminal_.refused(wait, answer.told);
    writeLine(answer.shown);
  }
}

std::string Console::inputLine(const platform::Wait& wait, std::string_view prompt) { return readAnswer(wait, prompt); }

std::string Console::inputText(const platform::Wait& wait, std::string_view prompt) {
  for (;;) {
    std::optional<std::string> item = parseTextItem(readAnswer(wait, prompt));
    if (terminal_.inputEnded()) return {};
    if (item) return *item;
    terminal_.refused(wait, kRedo);
    writeLine(kRedo);
  }
}

}  // namespace belko
