#include "oil/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "oil/single.h"

namespace {

constexpr std::string_view kRedo = "Redo from start";

// Enough digits to write every single exactly: its smallest value, 2^-149,
// has 149 decimals and 105 significant digits.
constexpr int kExactDecimals = 150;

// At most a line of blanks.
std::string_view blanks(int count) {
  static constexpr std::string_view kLine =
      "                                                                                ";
  static_assert(kLine.size() == PrintStream::kLineWidth);
  return kLine.substr(0, static_cast<size_t>(count));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A non-finite value is never written as letters: see toSingle.
float writable(float value) { return std::isfinite(value) ? value : toSingle(value); }

// Adds 1 to the last digit of a string of decimal digits; true when the carry
// runs out of the front (999 becomes 000).
bool incrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// A whole number below 10^7 has at most 7 digits, so it is written exactly,
// every digit of it, with no point: "-" or a blank, the digits, a blank.
constexpr float kWholeDigitsBelow = 1e7f;

std::string wholeNumberText(float value) {
  char buffer[16];
  buffer[0] = std::signbit(value) ? '-' : ' ';
  const auto written = std::to_chars(buffer + 1, buffer + sizeof buffer - 1, static_cast<long>(std::fabs(value)));
  *written.ptr = ' ';
  return std::string(buffer, written.ptr + 1);
}

}  // namespace

std::string numberText(float value) {
  value = writable(value);
  if (value != 0 && std::fabs(value) < kWholeDigitsBelow && value == std::trunc(value)) return wholeNumberText(value);
  return numberTextByRule(value);
}

std::string numberTextByRule(float value) {
  value = writable(value);
  if (value == 0) return " 0 ";
  const std::string sign = std::signbit(value) ? "-" : " ";

  // The exact value as d.ddd...e+X, then rounded to 7 digits on the first
  // dropped one.
  char buffer[kExactDecimals + 16];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                                     std::chars_format::scientific, kExactDecimals);
  const std::string_view exact(buffer, written.ptr - buffer);
  const size_t exponentAt = exact.find('e');
  std::string digits(1, exact[0]);
  digits += exact.substr(2, 6);
  int leadingExponent = std::stoi(std::string(exact.substr(exponentAt + 1)));  // of the first digit
  if (exact[8] >= '5' && incrementDigits(digits)) {
    digits = "1000000";
    ++leadingExponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const int count = static_cast<int>(digits.size());
  const int lastExponent = leadingExponent - count + 1;  // the last digit stands for 10^lastExponent
  std::string body;
  if (std::abs(lastExponent) <= 7 && lastExponent + count <= 7) {
    if (lastExponent >= 0) {
      body = digits + std::string(lastExponent, '0');
    } else if (lastExponent + count > 0) {
      body = digits.substr(0, lastExponent + count) + "." + digits.substr(lastExponent + count);
    } else {
      body = "." + std::string(-(lastExponent + count), '0') + digits;
    }
  } else {
    body = digits.substr(0, 1);
    if (count > 1) body += '.' + digits.substr(1);
    const int shown = std::abs(leadingExponent);
    body += leadingExponent < 0 ? "E-" : "E+";
    body += static_cast<char>('0' + shown / 10);
    body += static_cast<char>('0' + shown % 10);
  }
  return sign + body + " ";
}

std::string pictureText(std::string_view picture, float value) {
  value = writable(value);
  const size_t point = picture.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  const int width = static_cast<int>(picture.size());

  char buffer[kExactDecimals + 64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                                     std::chars_format::fixed, kExactDecimals);
  const std::string_view exact(buffer, written.ptr - buffer);
  const size_t exactPoint = exact.find('.');
  // Whole part and the picture's decimals as one digit string, rounded half
  // up on the first dropped decimal.
  std::string digits = std::string(exact.substr(0, exactPoint)) + std::string(exact.substr(exactPoint + 1, decimals));
  if (exact[exactPoint + 1 + decimals] >= '5' && incrementDigits(digits)) digits.insert(digits.begin(), '1');

  std::string whole = digits.substr(0, digits.size() - decimals);
  const std::string fraction = digits.substr(digits.size() - decimals);
  whole.erase(0, whole.find_first_not_of('0'));
  if (whole.empty()) whole.assign(1, '0');
  const bool roundsToZero = digits.find_first_not_of('0') == std::string::npos;

  std::string text = (std::signbit(value) && !roundsToZero ? "-" : "") + whole;
  if (point != std::string_view::npos) text += "." + fraction;
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

std::optional<float> parseNumber(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (text.empty()) return 0.0f;

  size_t at = 0;
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') ++at;
  const size_t mantissaAt = at;
  size_t mantissaDigits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++mantissaDigits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++mantissaDigits;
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

std::optional<std::string> parseTextItem(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (!text.empty() && text.front() == '"') {
    const size_t closing = text.find('"', 1);
    // An unclosed quote runs to the end of the line.
    if (closing == std::string_view::npos) return std::string(text.substr(1));
    if (closing + 1 != text.size()) return std::nullopt;
    return std::string(text.substr(1, closing - 1));
  }
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

PrintStream::PrintStream(platform::Terminal& screen) : screen_(&screen) {}

PrintStream::PrintStream(platform::PrintJob& job) : job_(&job) {}

PrintStream::PrintStream() = default;

void PrintStream::gather(std::string_view bytes) {
  bytes_ += bytes;
  if (job_ && bytes_.size() >= kPrinterChunk) sendGathered();
}

void PrintStream::sendGathered() {
  if (!job_ || bytes_.empty()) return;
  job_->write(bytes_);
  bytes_.clear();
}

// The screen wraps a full line by itself; the printer is sent its line end
// when the next character comes.
void PrintStream::put(std::string_view text) { put(text, platform::printableAsciiLength(text) == text.size()); }

void PrintStream::put(std::string_view text, bool plainAscii) {
  if (screen_ && plainAscii) {
    // As it is: a full line has gone on to the next one by itself. The
    // pieces of a line go to the screen together, at its end.
    if (!text.empty()) {
      if (column_ == kLineWidth) column_ = 0;
      column_ += static_cast<int>(text.size());
      while (column_ > kLineWidth) column_ -= kLineWidth;
      line_ += text;
    }
    return;
  }
  putCounted(text);
}

void PrintStream::putCounted(std::string_view text) {
  sendLine();
  out_.clear();
  for (size_t at = 0; at < text.size();) {
    // Plain ASCII a line's part at a time: one column a byte.
    if (const size_t run = platform::printableAsciiLength(text.substr(at)); run > 0) {
      for (size_t done = 0; done < run;) {
        if (column_ == kLineWidth) {
          if (!screen_) out_ += "\r\n";
          column_ = 0;
        }
        const size_t piece = std::min(run - done, static_cast<size_t>(kLineWidth - column_));
        out_.append(text, at + done, piece);
        column_ += static_cast<int>(piece);
        done += piece;
      }
      at += run;
      continue;
    }
    // Any other character; malformed bytes as Latin-1 (see platform::decodeUtf8).
    const platform::Utf8Character next = platform::utf8CharacterAt(text, at);
    const char32_t c = next.length == 0 ? static_cast<unsigned char>(text[at]) : next.code;
    at += next.length == 0 ? 1 : static_cast<size_t>(next.length);
    // Columns as the terminal counts them: a wide character takes two, a
    // control code or a combining mark none.
    const int width = platform::characterWidth(c);
    if (width > 0) {
      if (column_ + width > kLineWidth) {
        if (!screen_) out_ += "\r\n";
        column_ = 0;
      }
      column_ += width;
    }
    platform::appendUtf8(out_, c);
  }
  if (screen_) {
    screen_->write(out_);  // which sends a long table on as it comes
  } else {
    gather(out_);
  }
}

void PrintStream::writeText(std::string_view text) {
  writeText(text, platform::printableAsciiLength(text) == text.size());
}

void PrintStream::writeText(std::string_view text, bool plainAscii) {
  // Control codes (escape, form feed) are sent but take no column.
  const int length = plainAscii ? static_cast<int>(text.size()) : platform::displayWidth(text);
  if (column_ > 0 && column_ + length > kLineWidth) endLine();
  put(text, plainAscii);
}

void PrintStream::nextZone() {
  const int target = column_ + kZoneWidth - column_ % kZoneWidth;
  if (target + kZoneWidth > kLineWidth) {
    endLine();
    return;
  }
  put(blanks(target - column_), true);
}

void PrintStream::tabTo(int column) {
  const int target = column < 1 ? 0 : (column > kLineWidth ? kLineWidth : column) - 1;
  if (column_ > target) endLine();
  put(blanks(target - column_), true);
}

// Numbers are written in plain ASCII.
void PrintStream::writeNumber(float value) { writeText(numberText(value), true); }

void PrintStream::writeUsing(std::string_view picture, float value) { writeText(pictureText(picture, value), true); }

void PrintStream::sendLine() {
  if (line_.empty()) return;
  screen_->writeAscii(line_);
  line_.clear();
}

void PrintStream::endLine() {
  // A full line has already gone on to the next one on the screen.
  if (screen_) {
    if (column_ < kLineWidth) {
      screen_->writeAsciiLine(line_);
      line_.clear();
    } else {
      sendLine();
    }
  } else {
    gather("\r\n");
  }
  column_ = 0;
}

void PrintStream::emptyLine() {
  if (column_ > 0) endLine();
  endLine();
}

void PrintStream::emptyLines(int count) {
  for (int line = 0; line < count; ++line) emptyLine();
}

void PrintStream::writeLine(std::string_view text) {
  writeText(text);
  endLine();
}

platform::PrintOutcome PrintStream::deliver(platform::Printer& printer) {
  const platform::PrintOutcome outcome = printer.print(bytes_);
  bytes_.clear();
  column_ = 0;
  return outcome;
}

Console::Console(platform::Terminal& terminal) : terminal_(terminal), screen_(terminal) {}

void Console::clearConsole() {
  screen_.sendLine();
  terminal_.clear();
  terminal_.moveCursor(0, 0);
  screen_.lineStarted();
}

// The terminal hands over a whole escape sequence as one key, so nothing of
// an arrow or function key is left for the next input.
void Console::awaitKey() {
  screen_.sendLine();
  terminal_.readKey();
}

std::string Console::readAnswer(std::string_view prompt) {
  screen_.writeText(prompt);
  screen_.sendLine();
  std::string line = terminal_.readLine();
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

float Console::inputNumber(std::string_view prompt, bool askMark) { return inputNumber(prompt, askMark, nullptr); }

float Console::inputNumber(std::string_view prompt, bool askMark, Refusal refusal) {
  const std::string shown = std::string(prompt) + (askMark ? "? " : "");
  for (;;) {
    const std::optional<float> value = parseNumber(readAnswer(shown));
    if (!value) {
      writeLine(kRedo);
      continue;
    }
    const std::string_view reason = refusal ? refusal(*value) : std::string_view{};
    if (reason.empty()) return *value;
    writeLine(reason);
  }
}

std::string Console::inputLine(std::string_view prompt) { return readAnswer(prompt); }

std::string Console::inputText(std::string_view prompt) {
  for (;;) {
    if (std::optional<std::string> item = parseTextItem(readAnswer(prompt))) return *item;
    writeLine(kRedo);
  }
}
