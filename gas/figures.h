#pragma once

#include <cstdarg>
#include <initializer_list>
#include <string>
#include <string_view>

// How TARVO writes its figures: printf's conversions into strings, the
// fixed-point rows of its tables, and the rule that no figure shows as "-0".

namespace tarvo {

// printf-style formatting into a string: "%5.0f", "%u", "%s".
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string formatList(const char* pattern, std::va_list arguments) __attribute__((format(printf, 1, 0)));

// printf's "%W.Df" of the value (D at most 20), appended to the text: the
// value rounded correctly to D decimals, right-aligned in W columns.
void appendFixed(std::string& text, double value, int width, int decimals);
// The pattern, whose only conversions are "%W.Df", with the values put in
// in turn, appended to the text exactly as snprintf writes it: for the rows
// of a long table, which printf would make the slow part of writing it.
void appendFormatted(std::string& text, std::string_view pattern, std::initializer_list<double> values);
// The same for a line of the program's figures, except that no figure shows
// as "-0": a value that rounds to 0 from below is written as 0.
void appendFigures(std::string& text, std::string_view pattern, std::initializer_list<double> values);

// The value as it is written with that many decimals, except that one
// rounding to 0 from below is 0: a figure never shows as "-0".
double noNegativeZero(double value, int decimals);

}  // namespace tarvo
