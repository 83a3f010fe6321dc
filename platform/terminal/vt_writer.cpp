/*
 * Builds the terminal's control sequences as strings and sends nothing itself; the repaint and the
 * start both place the cursor through appendCursorPosition, which turns places counted from 0 into
 * the terminal's, counted from 1.
 */
#include "platform/terminal/vt_writer.h"

#include <cstdio>

namespace platform::vt {

namespace {

// The PC colour index as the terminal's colour number.
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void appendCursorPosition(std::string& out, int row, int column) {
  char sequence[32];
  std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
  out += sequence;
}

void appendRepaint(std::string& out, const ScreenGrid& grid) {
  out += "\x1b[0m\x1b[2J";
  for (int r = 0; r < kScreenRows; ++r) {
    appendCursorPosition(out, r, 0);
    out += grid.rowText(r);
  }
  appendCursorPosition(out, grid.row(), grid.column());
}

void appendColour(std::string& out, int colour) {
  if (colour < 0 || colour >= 8) return;
  out += "\x1b[3";
  // PC colour 1 is 4 in the table and gives ESC[34m.
  out += static_cast<char>('0' + kTerminalColour[colour]);
  out += 'm';
}

std::string startScreen(int windowRows) {
  std::string start;
  appendCursorPosition(start, windowRows - 1, 0);
  // Each newline on the bottom row scrolls one line away, so a window of 24 rows needs 24.
  start.append(static_cast<size_t>(windowRows), '\n');
  return start + "\x1b[H\x1b[2J";
}

std::string notice(const std::vector<std::string>& lines) {
  std::string bytes = "\x1b[0m\x1b[r\x1b[?7l\x1b[H\x1b[2J";
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) bytes += "\r\n";
    bytes += lines[k];
  }
  return bytes;
}

}  // namespace platform::vt
