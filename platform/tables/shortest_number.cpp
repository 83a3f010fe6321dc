#include "platform/tables/shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The scientific form's digits ("-2.7973e+23") set down at their places,
// without an exponent: the digits before the point, zeros to fill, the
// point and the digits after it.
char* setExpanded(char* out, const char* text, const char* end) {
  if (*text == '-') {
    *out++ = '-';
    ++text;
  }
  // The significant digits d1 d2 d3 ..., the value d1.d2d3... * 10^exponent:
  // d1, then the others after the point up to the exponent's 'e'.
  const char* e = end;
  while (*--e != 'e') {
  }
  const char first = *text;
  const char* rest = text[1] == '.' ? text + 2 : text + 1;
  const std::size_t others = static_cast<std::size_t>(e - rest);
  const bool below = e[1] == '-';
  long exponent = 0;
  for (const char* c = e[1] == '-' || e[1] == '+' ? e + 2 : e + 1; c != end; ++c) exponent = exponent * 10 + (*c - '0');
  const long point = (below ? -exponent : exponent) + 1L;  // digits before the decimal point
  if (point <= 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-point));
    out += -point;
    *out++ = first;
    std::memcpy(out, rest, others);
    return out + others;
  }
  *out++ = first;
  const std::size_t after = static_cast<std::size_t>(point) - 1;  // digits before the point after d1
  if (after >= others) {
    std::memcpy(out, rest, others);
    std::memset(out + others, '0', after - others);
    return out + after;
  }
  std::memcpy(out, rest, after);
  out += after;
  *out++ = '.';
  std::memcpy(out, rest + after, others - after);
  return out + (others - after);
}

// Below this every whole number is held exactly, and so is the next one:
// 2^24 for a single, 2^53 for a double.
template <class Number>
constexpr Number kEveryWholeBelow = static_cast<Number>(1LL << std::numeric_limits<Number>::digits);

template <class Number>
char* setShortest(char* out, Number value) {
  if (!std::isfinite(value)) return out;
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  // A whole number there is its own digits: a number of fewer digits is at
  // least 1 away, and the neighbours at most 1.
  if (std::fabs(value) < kEveryWholeBelow<Number> && value == std::trunc(value)) {
    return std::to_chars(out, out + kShortestNumberRoom, static_cast<long long>(value)).ptr;
  }
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return setExpanded(out, text, written.ptr);
}

template <class Number>
void appendShortest(std::string& text, Number value) {
  char room[kShortestNumberRoom];
  text.append(room, setShortest(room, value));
}

}  // namespace

char* setShortestNumber(char* at, double value) { return setShortest(at, value); }
char* setShortestNumber(char* at, float value) { return setShortest(at, value); }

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
