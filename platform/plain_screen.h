#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/screen_grid.h"
#include "platform/terminal.h"

namespace platform {

// A screen for a standard output that is not a terminal (a file, a pipe):
// it takes the control sequences the Terminal sends and passes on only the
// text the screens show, as plain UTF-8 lines ended by "\n", so that a
// scripted session's output reads like the session.
//
// It keeps its own 80 x 25 picture of the screen, drawn as a terminal would
// draw it (the cursor stays in the last column; the screen scrolls when a
// line end passes the bottom row). Lines go out:
//   - a screen's rows as they stand when it is cleared, each without its
//     trailing blanks, the blank rows at its foot left out (a screen that is
//     blank writes nothing);
//   - the top row of a screen that scrolls, as it scrolls, so a long table
//     goes out row by row as it is written;
//   - the rows of the last screen when the session ends (finish).
// The graphics screen writes nothing; the text screen it returns to is not
// written again. What one send makes goes to the output in one piece.
class PlainScreen : public ScreenDevice {
 public:
  // The lines go to the output device as bytes.
  explicit PlainScreen(ScreenDevice& output);

  void send(std::string_view bytes) override;
  void graphicsMode(bool shown) override;
  // The rows of the screen as it stands, once; the screen is blank afterwards.
  void finish();
  // The 25 rows as they stand, each ended by "\n", without trailing blanks.
  std::string picture() const;

 private:
  void interpret(std::string_view bytes, std::string& out);
  void character(char32_t c);
  void control(char final, std::string_view parameters, std::string& out);
  void lineEnd(std::string& out);
  void clearScreen(std::string& out);
  void appendRow(int row, std::string& out) const;
  void place(char32_t c, int width);

  struct Cell {
    char32_t character = U' ';
    char32_t mark = 0;
  };
  using Row = std::array<Cell, kScreenColumns>;
  Row& line(int row) { return rows_[(top_ + row) % kScreenRows]; }
  const Row& line(int row) const { return rows_[(top_ + row) % kScreenRows]; }

  ScreenDevice& output_;
  std::array<Row, kScreenRows> rows_{};
  int top_ = 0;
  int row_ = 0;
  int column_ = 0;
  // The cell of the last character drawn, which a combining mark joins; -1: none.
  int lastRow_ = -1;
  int lastColumn_ = 0;
  // Between the start and the end of the graphics screen nothing is drawn.
  bool graphics_ = false;
  // The text screen is drawn again after the graphics screen: that clear
  // wipes nothing that has not been written.
  bool redrawing_ = false;
  // The bytes of a sequence or character that a send ended inside.
  std::string carry_;
};

}  // namespace platform
