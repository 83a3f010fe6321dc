#include "platform/tables/shortest_number.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// The scientific form's digits ("-2.7973e+23") set down at their places.
std::string expanded(std::string_view scientific) {
  std::string out;
  if (!scientific.empty() && scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  std::string digits;
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  // digits = d1 d2 d3 ..., the value d1.d2d3... * 10^exponent.
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

template <class Number>
std::string shortest(Number value) {
  if (value == 0) return "0";
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return expanded(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

}  // namespace

std::string shortestFixed(double value) { return shortest(value); }
std::string shortestFixed(float value) { return shortest(value); }

}  // namespace platform
