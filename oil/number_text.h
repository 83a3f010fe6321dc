#pragma once

#include <array>
#include <string>
#include <string_view>

// BELKO's numbers as text: the general number text and the pictures.

namespace belko {

// A number as BELKO writes it without a picture: a sign position ("-" or a
// blank), at most 7 significant digits (the float's exact value rounded half
// up), and one trailing blank. " 90 ", " .5 ", "-.25 ", " 1.234568E+07 ".
std::string numberText(float value);
// Room for any number's text (at most 14 characters: "-1.234568E+07 ").
using NumberChars = std::array<char, 16>;
// numberText written into the caller's room, which the text returned lies
// in: a table writes a number a cell at a time without a string of its own.
std::string_view numberTextIn(NumberChars& room, float value);
// The same text by the general rule alone, digit by digit from the exact
// value, where numberText takes a short way for whole numbers below 10^7:
// kept apart so that the two can be compared.
std::string numberTextByRule(float value);

// A number through a picture of "#" positions and at most one ".": rounded to
// the decimals of the picture, right-aligned in a field as wide as the
// picture, and with "%" in front, in full, when the field is too narrow.
std::string pictureText(std::string_view picture, float value);

}  // namespace belko
