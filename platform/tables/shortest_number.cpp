#include "platform/tables/shortest_number.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

// The scientific form's digits ("-2.7973e+23") set down at their places,
// without an exponent: the digits before the point, zeros to fill, the
// point and the digits after it.
void appendExpanded(std::string& out, const char* text, const char* end) {
  if (*text == '-') {
    out += '-';
    ++text;
  }
  const char* e = text;
  while (e != end && *e != 'e') ++e;
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  // The significant digits d1 d2 d3 ..., the value d1.d2d3... * 10^exponent.
  char digits[64];
  std::size_t count = 0;
  for (const char* c = text; c != e; ++c) {
    if (*c != '.') digits[count++] = *c;
  }
  const long point = exponent + 1L;  // digits before the decimal point
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out.append(digits, count);
  } else if (static_cast<std::size_t>(point) >= count) {
    out.append(digits, count);
    out.append(static_cast<std::size_t>(point) - count, '0');
  } else {
    out.append(digits, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits + point, count - static_cast<std::size_t>(point));
  }
}

template <class Number>
void appendShortest(std::string& out, Number value) {
  if (!std::isfinite(value)) return;
  if (value == 0) {
    out += '0';
    return;
  }
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  appendExpanded(out, text, written.ptr);
}

}  // namespace

void appendShortestNumber(std::string& text, double value) { appendShortest(text, value); }
void appendShortestNumber(std::string& text, float value) { appendShortest(text, value); }

std::string shortestFixed(double value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

std::string shortestFixed(float value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

}  // namespace platform
