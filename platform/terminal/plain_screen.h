#pragma once

#include <string>

#include "platform/terminal/screen_grid.h"

namespace platform {

// The renderer for a standard output that is not a terminal (a file, a
// pipe): the text grid the Terminal keeps, as plain UTF-8 lines ended by
// "\n", so that a session's output reads like the session. It reads the
// grid only; nothing it is given is parsed.
//
// Lines go out:
//   - at every wait for a key or a line (a timed pause, keyWaiting, is not
//     one: an animation may still change the rows), the rows up to the cursor's, the
//     cursor's own without its line end (a prompt, so that a transcript
//     through tee can be typed into); blank rows at the foot are left for
//     later. What is written of a row is not written again: a row written
//     in part is ended later with the rest of its text;
//   - when the screen is cleared, the rest of its rows as they stand, each
//     without its trailing blanks, the blank rows at its foot left out;
//   - the top row of a screen that scrolls, as it scrolls, so a long table
//     goes out row by row as it is written;
//   - the rest of the last screen when the session ends (finish), once.
// The graphics screen writes nothing; the text grid is not changed while
// it is shown. The lines are appended to the output the Terminal gathers,
// which goes out in one piece.
class PlainScreen : public ScreenGrid::ScrollWatch {
 public:
  explicit PlainScreen(std::string& out) : out_(out) {}

  void topRowLeaving(const ScreenGrid& grid) override;
  // The grid is about to be cleared.
  void cleared(const ScreenGrid& grid);
  // The program waits for input.
  void waiting(const ScreenGrid& grid);
  // The session ends: the rest of the screen, and nothing after it.
  void finish(const ScreenGrid& grid);

 private:
  // The rows from the first not yet ended through the row, each ended.
  void endRowsThrough(const ScreenGrid& grid, int row);

  std::string& out_;
  int ended_ = 0;    // rows from the top written whole, line end and all
  int started_ = 0;  // columns of the next row written without its line end
  bool finished_ = false;
};

}  // namespace platform
