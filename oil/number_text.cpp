#include "oil/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "oil/single.h"

namespace belko {

namespace {

// Enough digits to write every single exactly: its smallest value, 2^-149,
// has 149 decimals and 105 significant digits.
constexpr int kExactDecimals = 150;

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

// The text of a whole number (not 0) below 10^7 in the room.
std::string_view wholeNumberText(NumberChars& room, float value) {
  room[0] = std::signbit(value) ? '-' : ' ';
  const auto written =
      std::to_chars(room.data() + 1, room.data() + room.size() - 1, static_cast<long>(std::fabs(value)));
  *written.ptr = ' ';
  return std::string_view(room.data(), static_cast<size_t>(written.ptr + 1 - room.data()));
}

constexpr std::string_view kZeroText = " 0 ";

}  // namespace

std::string numberText(float value) {
  NumberChars room;
  return std::string(numberTextIn(room, value));
}

std::string_view numberTextIn(NumberChars& room, float value) {
  value = writable(value);
  if (value == 0) return kZeroText;
  if (std::fabs(value) < kWholeDigitsBelow && value == std::trunc(value)) return wholeNumberText(room, value);
  const std::string text = numberTextByRule(value);
  const size_t size = std::min(text.size(), room.size());
  std::copy_n(text.data(), size, room.data());
  return std::string_view(room.data(), size);
}

std::string numberTextByRule(float value) {
  value = writable(value);
  if (value == 0) return std::string(kZeroText);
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

}  // namespace belko
