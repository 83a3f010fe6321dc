#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The notice for a window smaller than the 80 x 25 screen, in lines of whole
// words that fit the window's width, no more lines than it has rows.
std::vector<std::string> smallWindowNotice(std::string_view programName, int columns, int rows);

struct WindowSize {
  int columns = 0;  // 0: not known
  int rows = 0;
  bool operator==(const WindowSize&) const = default;
};

// It holds the 80 x 25 screen; a size that is not known is taken to.
bool largeEnough(WindowSize size);

// What the wait for a larger window asks of the backend: system calls only.
class WindowWatch {
 public:
  virtual ~WindowWatch() = default;
  virtual WindowSize size() = 0;
  // Shows the notice's lines in a window of the size.
  virtual void showNotice(const std::vector<std::string>& lines, WindowSize size) = 0;
  // Waits up to the time, or until something changes, keeping what is typed
  // meanwhile for the dialogue.
  virtual void waitKeepingKeys(int milliseconds) = 0;
  // The window holds the screen (after a wait, or none): what the notice
  // covered is the program's again.
  virtual void noticeOver(bool /*waited*/) {}
};

// Shows the notice (again whenever the size changes) and waits until the
// window holds 80 x 25, looking at it again at least this often. True when
// it had to wait.
bool waitForLargeEnoughWindow(WindowWatch& window, std::string_view programName, int lookMilliseconds);

class Terminal;

// After a resize, or a return from a stop, the window may have lost what
// the program drew: the wait for a large enough window, then the screen
// drawn again.
void redrawWhenLargeEnough(WindowWatch& window, std::string_view programName, int lookMilliseconds,
                           Terminal& terminal);

}  // namespace platform
