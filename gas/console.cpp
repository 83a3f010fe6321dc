#include "gas/console.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "gas/figures.h"
#include "platform/screen_grid.h"

namespace tarvo {

double leadingNumber(std::string_view text) {
  std::size_t at = 0;
  auto isDigit = [&](std::size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const std::size_t start = at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  for (; isDigit(at); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    for (; isDigit(at); ++at) ++digits;
  }
  if (digits == 0) return 0;
  std::size_t end = at;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (isDigit(exponent)) {
      while (isDigit(exponent)) ++exponent;
      end = exponent;
    }
  }
  // Only the scanned characters reach strtod, so "inf", "nan" and hex
  // numbers are not numbers here.
  const std::string number(text.substr(start, end - start));
  return std::strtod(number.c_str(), nullptr);
}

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

int Console::waitForKey() { return terminal_.readKey(); }

std::string Console::readLine() { return terminal_.readLine(); }

double Console::readNumber() {
  inputLine_ = readLine();
  return leadingNumber(inputLine_);
}

void Console::pause() { terminal_.keyWaiting(1000); }

void Console::flush() { terminal_.flush(); }

}  // namespace tarvo
