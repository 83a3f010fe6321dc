#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Columns a character takes on the terminal, by the rules of POSIX wcwidth:
// 2 for East Asian wide and fullwidth characters (日, ｱ, most emoji), 0 for
// combining marks and other characters that join the one before them, 0 for
// control characters (they show nothing on this screen), 1 for the rest.
int characterWidth(char32_t character);

// Columns the UTF-8 text takes when written on one line: the sum of its
// characters' widths. A byte that is not part of a UTF-8 character counts
// as one column, as the screen shows it.
int displayWidth(std::string_view utf8);

// The words of the text (separated by blanks) in lines no wider than the
// width, as many words on a line as fit. Only a word wider than the whole
// line is cut, at the width.
std::vector<std::string> wrapWords(std::string_view utf8, int width);

}  // namespace platform
