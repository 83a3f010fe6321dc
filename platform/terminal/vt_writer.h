#pragma once

#include <string>
#include <vector>

#include "platform/terminal/screen_grid.h"

// The renderer for terminals that take the usual VT/xterm control
// sequences (POSIX terminals): every byte of them that the programs send is
// made here, from the model the Terminal keeps. Pure and portable.
namespace platform::vt {

// The cursor to the row and column, counted from 0.
void appendCursorPosition(std::string& out, int row, int column);

// The whole text screen again as the grid has it, cursor and all: the one
// way a repaint is made (after a resize, a stop, the graphics screen).
void appendRepaint(std::string& out, const ScreenGrid& grid);

// Text on the graphics screen in a PC colour index (kNoColour: the
// terminal's own), and the attributes normal again after it.
void appendColour(std::string& out, int colour);
inline constexpr char kColourOff[] = "\x1b[0m";

inline constexpr char kClearScreen[] = "\x1b[2J";
// Alternate screen on, cursor hidden, attributes normal, cleared.
inline constexpr char kEnterGraphics[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Attributes normal, back to the normal screen, cursor shown.
inline constexpr char kLeaveGraphics[] = "\x1b[0m\x1b[?1049l\x1b[?25h";

// --- The terminal taken and given back (written by the backend, some from
// signal handlers: plain constant bytes) ---
// The grid is the top 25 rows, which scroll by themselves however tall the
// window is; the terminal does not wrap lines, the grid does.
inline constexpr char kTakeScreen[] = "\x1b[0m\x1b[1;25r\x1b[?7l";
// Scroll region reset (which homes the cursor, hence the save and restore
// around it), line wrap back on, cursor shown, attributes normal.
inline constexpr char kGiveBackScreen[] = "\x1b[0m\x1b" "7\x1b[r\x1b" "8\x1b[?7h\x1b[?25h";
// Back from the alternate screen that the graphics are drawn on.
inline constexpr char kLeaveGraphicsScreen[] = "\x1b[0m\x1b[?1049l";

// What the shell left in a window of the rows goes up into the scroll-back,
// so the program starts on an empty screen, the cursor at the top.
std::string startScreen(int windowRows);

// The notice of a window too small: its lines on the whole window, which
// scrolls and wraps as a whole while it is shown.
std::string notice(const std::vector<std::string>& lines);

}  // namespace platform::vt
