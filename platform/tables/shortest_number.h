#pragma once

#include <cstddef>
#include <string>

// A number in the fewest significant digits that read back as the same
// number, written without an exponent, as a spreadsheet reads it:
// 3014.65, 1000000, 0.00015, 280000000000000000000000 (not
// 3014.6500000000001, 1e+06 or the double's 24 exact digits). Finite
// numbers only; -0 is 0.

namespace platform {

std::string shortestFixed(double value);
std::string shortestFixed(float value);

// The same digits added to text, set down by std::to_chars without a
// string of their own; nothing for a number without a value (nan, an
// infinity).
void appendShortestNumber(std::string& text, double value);
void appendShortestNumber(std::string& text, float value);

// Room for any number's text: the largest double has 309 digits, the
// smallest 324 decimals after its "0.".
inline constexpr std::size_t kShortestNumberRoom = 352;
// The same digits set down at `at`, which has kShortestNumberRoom bytes
// free: the end of what was set down (`at` itself for a number without a
// value).
char* setShortestNumber(char* at, double value);
char* setShortestNumber(char* at, float value);

}  // namespace platform
