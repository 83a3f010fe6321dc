/*
 * Reads numbers from typed lines and passes the screen and keyboard operations to the terminal the
 * console was built over. A line read for a number goes through typedNumber, which scans for a
 * decimal number by hand and gives strtod just the characters it accepted. The separated flag
 * travels with the value, so a caller can refuse "1,000" rather than take it as 1. Formatted text
 * and centred text both end in write, at the cursor.
 */
#include "gas/console.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "gas/figures.h"
#include "platform/terminal/screen_grid.h"

namespace tarvo {

// With "1,000" the scan stops at the comma, so the value is 1 and separated is true, because a
// digit follows. In "5, 6" a blank follows the comma, so the value is 5 and separated stays false.
TypedNumber typedNumber(std::string_view line) {
  std::size_t at = 0;
  auto isDigit = [&](std::size_t i) { return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); };
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  const std::size_t start = at;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
  std::size_t digits = 0;
  for (; isDigit(at); ++at) ++digits;
  if (at < line.size() && line[at] == '.') {
    ++at;
    for (; isDigit(at); ++at) ++digits;
  }
  // A sign or a point alone has no digit and gives 0, while ".5" and "5." are both numbers.
  if (digits == 0) return {};
  // The end moves past an exponent only once a digit is found in it: "12e3" gives 12000, but
  // "12e+" gives 12 and leaves the "e+" unread.
  std::size_t end = at;
  if (at < line.size() && (line[at] == 'e' || line[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < line.size() && (line[exponent] == '+' || line[exponent] == '-')) ++exponent;
    if (isDigit(exponent)) {
      while (isDigit(exponent)) ++exponent;
      end = exponent;
    }
  }
  // Only the scanned characters reach strtod, so "inf", "nan" and hex
  // numbers are not numbers here.
  const std::string number(line.substr(start, end - start));
  return {std::strtod(number.c_str(), nullptr), end < line.size() && line[end] == ',' && isDigit(end + 1)};
}

double leadingNumber(std::string_view text) { return typedNumber(text).value; }

void Console::clearScreen() { terminal_.clear(); }

void Console::homeCursor() { terminal_.moveCursor(0, 0); }

void Console::moveCursor(int row, int column) { terminal_.moveCursor(row, column); }

void Console::clearAndHome() {
  clearScreen();
  homeCursor();
}

void Console::clearForPrompt() {
  clearAndHome();
  write("\n\n\n\n");
}

void Console::printCentred(std::string_view text) {
  const long length = platform::displayWidth(text);
  // A text 20 columns wide gets (78 - 20) / 2 = 29 blanks. One wider than 78 would give a negative
  // count, which the maximum turns into none.
  write(std::string(std::max(0L, (78 - length) / 2), ' '));
  write(text);
}

void Console::write(std::string_view text) { terminal_.write(text); }

void Console::writeTableRow(std::string_view row) { terminal_.writeAsciiLine(row); }

void Console::writef(const char* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  write(formatList(pattern, arguments));
  va_end(arguments);
}

int Console::waitForKey(const platform::Wait& wait) { return terminal_.readKey(wait); }

std::string Console::readLine(const platform::Wait& wait) { return terminal_.readLine(wait); }

TypedNumber Console::readTypedNumber(const platform::Wait& wait) {
  // The result holds no view into the line, so the next read may overwrite inputLine_.
  inputLine_ = readLine(wait);
  return typedNumber(inputLine_);
}

double Console::readNumber(const platform::Wait& wait) { return readTypedNumber(wait).value; }

void Console::pause() { terminal_.keyWaiting(1000); }

void Console::flush() { terminal_.flush(); }

}  // namespace tarvo
