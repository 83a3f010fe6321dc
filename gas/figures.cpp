#include "gas/figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tarvo {

std::string formatList(const char* pattern, std::va_list arguments) {
  char small[256];
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(small, sizeof small, pattern, arguments);
  std::string text;
  if (length < static_cast<int>(sizeof small)) {
    text.assign(small, std::max(length, 0));
  } else {
    text.resize(length + 1);
    std::vsnprintf(text.data(), text.size(), pattern, again);
    text.resize(length);
  }
  va_end(again);
  return text;
}

std::string format(const char* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  std::string text = formatList(pattern, arguments);
  va_end(arguments);
  return text;
}

namespace {

constexpr int kMostFixedDecimals = 20;
// A double in fixed notation: a sign, 309 whole digits, the point and the decimals.
constexpr int kLongestFixed = 1 + 309 + 1 + kMostFixedDecimals;

// The digits of the value rounded to the decimals; to_chars rounds exactly
// as printf does.
std::string_view fixedDigits(char (&buffer)[kLongestFixed + 1], double value, int decimals) {
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                     std::clamp(decimals, 0, kMostFixedDecimals));
  return {buffer, static_cast<std::size_t>(written.ptr - buffer)};
}

int digitsAt(std::string_view pattern, std::size_t& at) {
  int number = 0;
  for (; at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9'; ++at) number = number * 10 + (pattern[at] - '0');
  return number;
}

// Whole numbers as large as this and more are not all doubles.
constexpr double kWholeDoublesBelow = 0x1p53;

// The value rounded to a whole number as printf rounds it (to the nearest,
// a half to the even one) and written as one: a whole number of 53 bits
// goes straight to its digits, faster than a fixed-point conversion.
std::string_view wholeDigits(char (&buffer)[kLongestFixed + 1], double value) {
  const double whole = std::nearbyint(value);
  char* at = buffer;
  if (std::signbit(value)) *at++ = '-';  // "-0" as printf has it
  at = std::to_chars(at, buffer + sizeof buffer, static_cast<std::uint64_t>(std::fabs(whole))).ptr;
  return {buffer, static_cast<std::size_t>(at - buffer)};
}

}  // namespace

void appendFixed(std::string& text, double value, int width, int decimals) {
  char buffer[kLongestFixed + 1];
  const std::string_view digits = decimals == 0 && std::fabs(value) < kWholeDoublesBelow
                                      ? wholeDigits(buffer, value)
                                      : fixedDigits(buffer, value, decimals);
  if (static_cast<int>(digits.size()) < width) text.append(width - digits.size(), ' ');
  text += digits;
}

namespace {

void appendConversions(std::string& text, std::string_view pattern, std::initializer_list<double> values,
                       bool figures) {
  const double* value = values.begin();
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t conversion = std::min(pattern.find('%', at), pattern.size());
    text.append(pattern, at, conversion - at);
    if (conversion == pattern.size()) break;
    at = conversion + 1;
    const int width = digitsAt(pattern, at);
    int decimals = 6;
    if (at < pattern.size() && pattern[at] == '.') decimals = digitsAt(pattern, ++at);
    ++at;  // the 'f'
    if (value == values.end()) continue;
    appendFixed(text, figures ? noNegativeZero(*value, decimals) : *value, width, decimals);
    ++value;
  }
}

}  // namespace

void appendFormatted(std::string& text, std::string_view pattern, std::initializer_list<double> values) {
  appendConversions(text, pattern, values, false);
}

void appendFigures(std::string& text, std::string_view pattern, std::initializer_list<double> values) {
  appendConversions(text, pattern, values, true);
}

double noNegativeZero(double value, int decimals) {
  if (!std::signbit(value) || value <= -1) return value;
  char buffer[kLongestFixed + 1];
  return fixedDigits(buffer, value, decimals).find_first_of("123456789") == std::string_view::npos ? 0.0 : value;
}

}  // namespace tarvo
