#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Width checks for the dialogue targets: no screen row and no report line
// wider than its layout allows.
//
// A figure too wide for its field legitimately widens its line (the
// programs write such a value whole, as the old formatted output did), so
// the lines are measured with every number taken as one column: what is
// left is the layout and the text in it, and that must fit.

namespace fuzzing {

inline constexpr int kScreenColumns = 80;

// The text with every number ("-12.5", "1.2E+07", "%12345.60", "3,000")
// taken as the single character '#'.
std::string numbersAsOneColumn(std::string_view text);

// The display width of the text with numbers taken as one column.
int layoutWidth(std::string_view text);

// Follows the bytes sent to the screen device as a terminal shows them:
// the column after every character (wide ones take two), line ends, cursor
// moves and other control sequences. The device does not wrap by itself,
// so a character beyond the last column is a fault, and a line that
// reaches the last column and goes on in the next row after the line end
// the terminal puts there is one line wider than the screen.
class ScreenWidthWatch {
 public:
  // Lines wider than the screen are let through when typed lines may be
  // long enough to wrap as they are echoed: see checkWrappedLines.
  explicit ScreenWidthWatch(bool checkWrappedLines) : checkWrapped_(checkWrappedLines) {}
  void feed(std::string_view bytes);
  // The first fault found, with the line; empty when none.
  const std::string& found() const { return found_; }

 private:
  void printable(char32_t character);
  void endLine();
  void problem(std::string what);

  bool checkWrapped_;
  std::string found_;
  int column_ = 0;
  std::string line_;      // the current line, across wraps
  int wrapState_ = 0;     // 0 none; 1 at the last column; 2 "\r" after it; 3 "\r\n" after it
  int escape_ = 0;        // 0 none; 1 after ESC; 2 in a CSI sequence; 3 in an OSC string
  std::string csi_;       // the parameters of the CSI sequence
  char32_t utf8_ = 0;
  int utf8More_ = 0;
};

// A typed line of at most this many keys cannot wrap when echoed after
// the longest prompt of either program, even in wide characters.
inline constexpr std::size_t kShortTypedLine = 12;

// Whether every typed line is short (see kShortTypedLine).
bool typedLinesShort(const std::vector<std::string>& typedLines);

// How a report's lines are measured: by their display width, or with every
// number as one column, for a layout whose fields widen with their figures.
enum class Figures { Counted, AsOneColumn };

// The first line of a printed report wider than `widest`, with its number;
// empty when none. Line ends are "\n" or "\r\n"; form feeds and the
// printer's escape sequence ("ESC N n") take no column.
std::string widePaperLine(std::string_view job, int widest, Figures figures);

}  // namespace fuzzing
