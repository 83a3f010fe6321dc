#include "platform/terminal/plain_screen.h"

#include <algorithm>

namespace platform {

namespace {

// The last row that holds text, from the top through the row; -1: none.
int lastTextRow(const ScreenGrid& grid, int through) {
  int row = std::min(through, kScreenRows - 1);
  while (row >= 0 && grid.rowLength(row) == 0) --row;
  return row;
}

}  // namespace

void PlainScreen::endRowsThrough(const ScreenGrid& grid, int row) {
  for (; ended_ <= row; ++ended_) {
    out_ += grid.rowText(ended_, started_);
    out_ += '\n';
    started_ = 0;
  }
}

void PlainScreen::topRowLeaving(const ScreenGrid& grid) {
  if (finished_) return;
  if (ended_ == 0) endRowsThrough(grid, 0);
  --ended_;
}

void PlainScreen::cleared(const ScreenGrid& grid) {
  if (finished_) return;
  // A row begun is ended, however blank the rest of it.
  endRowsThrough(grid, std::max(lastTextRow(grid, kScreenRows - 1), started_ > 0 ? ended_ : -1));
  ended_ = 0;
  started_ = 0;
}

void PlainScreen::waiting(const ScreenGrid& grid) {
  if (finished_) return;
  const int last = lastTextRow(grid, grid.row());
  if (last < ended_) return;
  endRowsThrough(grid, last - 1);
  const int length = grid.rowLength(last);
  if (length <= started_) return;
  out_ += grid.rowText(last, started_);
  started_ = length;
}

void PlainScreen::finish(const ScreenGrid& grid) {
  cleared(grid);
  finished_ = true;
}

}  // namespace platform
