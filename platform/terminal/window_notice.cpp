/*
 * Holds a program back while its window cannot show the whole screen. waitForLargeEnoughWindow
 * asks the WindowWatch for the size, shows the notice that smallWindowNotice words and wraps, and
 * waits between looks until largeEnough agrees. redrawWhenLargeEnough then repaints through the
 * Terminal.
 */
#include "platform/terminal/window_notice.h"

#include "platform/base/display_width.h"
#include "platform/terminal/screen_grid.h"
#include "platform/terminal/terminal.h"

namespace platform {

std::vector<std::string> smallWindowNotice(std::string_view programName, int columns, int rows) {
  const std::string text = std::string(programName) + " needs a window of at least " + std::to_string(kScreenColumns) +
                           " columns and " + std::to_string(kScreenRows) + " rows. This window has " +
                           std::to_string(columns) + " columns and " + std::to_string(rows) +
                           " rows. Please make it larger: the program goes on where it was, with what you type "
                           "meanwhile kept. Ctrl-C quits.";
  std::vector<std::string> lines = wrapWords(text, columns);
  // In a narrow window the words can take more lines than there are rows; the end is cut, so the
  // hint on Ctrl-C goes first.
  if (rows >= 0 && lines.size() > static_cast<size_t>(rows)) lines.resize(static_cast<size_t>(rows));
  return lines;
}

bool largeEnough(WindowSize size) {
  return size.columns == 0 || (size.columns >= kScreenColumns && size.rows >= kScreenRows);
}

bool waitForLargeEnoughWindow(WindowWatch& window, std::string_view programName, int lookMilliseconds) {
  WindowSize shown;
  bool waited = false;
  for (WindowSize size = window.size(); !largeEnough(size); size = window.size()) {
    if (!waited || !(size == shown)) {
      window.showNotice(smallWindowNotice(programName, size.columns, size.rows), size);
      shown = size;
      waited = true;
    }
    window.waitKeepingKeys(lookMilliseconds);
  }
  window.noticeOver(waited);
  return waited;
}

void redrawWhenLargeEnough(WindowWatch& window, std::string_view programName, int lookMilliseconds,
                           Terminal& terminal) {
  waitForLargeEnoughWindow(window, programName, lookMilliseconds);
  // Comes after the wait, as a notice shown later would cover the repaint.
  terminal.redraw();
}

}  // namespace platform
