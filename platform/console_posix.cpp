#include "platform/console_session.h"
#include "platform/key_decoder.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int kKeyboard = STDIN_FILENO;
constexpr int kScreen = STDOUT_FILENO;
// How long the rest of an escape sequence may take to arrive after ESC.
constexpr int kSequenceMilliseconds = 40;

// What every way out needs in order to give the terminal back. Kept in plain
// globals because signal handlers read them.
struct termios g_savedModes;
volatile sig_atomic_t g_keyboardIsTerminal = 0;
volatile sig_atomic_t g_screenIsTerminal = 0;
volatile sig_atomic_t g_taken = 0;            // our modes are in force
volatile sig_atomic_t g_cursorMidLine = 0;    // the cursor is not at a line start
volatile sig_atomic_t g_windowChanged = 0;    // SIGWINCH since last looked
volatile sig_atomic_t g_resumed = 0;          // SIGCONT after a Ctrl-Z
volatile sig_atomic_t g_graphicsShown = 0;    // the alternate screen is in use
const char* g_programName = "program";
Terminal* g_terminal = nullptr;
// SIGWINCH and SIGCONT are held back except while the program waits for
// input (ppoll with this mask), so neither can slip in between the look at
// the window and the wait, and a resize is never missed.
sigset_t g_waitMask;

// Scroll region reset (which homes the cursor, hence the save and restore
// around it), line wrap back on, cursor shown, attributes normal.
constexpr char kGiveBackScreen[] = "\x1b[0m\x1b" "7\x1b[r\x1b" "8\x1b[?7h\x1b[?25h";

// Back from the alternate screen that the graphics are drawn on.
constexpr char kLeaveGraphicsScreen[] = "\x1b[0m\x1b[?1049l";

// False when the descriptor can no longer be written.
bool writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd waitFor = {fd, POLLOUT, 0};
      ::poll(&waitFor, 1, 1000);
    } else {
      return false;
    }
  }
  return true;
}

// Safe inside a signal handler: only write() and tcsetattr().
void giveBack(bool endLine) {
  if (!g_taken) return;
  g_taken = 0;
  if (g_screenIsTerminal) {
    if (g_graphicsShown) writeAll(kScreen, kLeaveGraphicsScreen, sizeof kLeaveGraphicsScreen - 1);
    writeAll(kScreen, kGiveBackScreen, sizeof kGiveBackScreen - 1);
    if (endLine && g_cursorMidLine) writeAll(kScreen, "\r\n", 2);
  }
  if (g_keyboardIsTerminal) ::tcsetattr(kKeyboard, TCSANOW, &g_savedModes);
}

// The grid is the top 25 rows, which scroll by themselves however tall the
// window is; the terminal does not wrap lines, the grid does.
constexpr char kTakeScreen[] = "\x1b[0m\x1b[1;25r\x1b[?7l";

void take() {
  if (g_keyboardIsTerminal) {
    struct termios raw = g_savedModes;
    // Single keys without echo; Ctrl-C stays a signal. No flow control, so
    // Ctrl-S cannot freeze the screen; CR is not turned into LF.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_lflag |= ISIG;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(kKeyboard, TCSANOW, &raw);
  }
  if (g_screenIsTerminal) writeAll(kScreen, kTakeScreen, sizeof kTakeScreen - 1);
  g_taken = 1;
}

void onEndingSignal(int signal) {
  giveBack(true);
  ::_exit(128 + signal);
}

void onFatalSignal(int signal) {
  giveBack(true);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void onStop(int) {
  giveBack(true);
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);  // stops once this handler returns
}

void onContinue(int) {
  struct sigaction stop = {};
  stop.sa_handler = onStop;
  ::sigaction(SIGTSTP, &stop, nullptr);
  if (!g_taken) take();
  g_resumed = 1;
}

void onWindowChange(int) { g_windowChanged = 1; }

void installHandlers() {
  auto install = [](int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  };
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) install(s, onEndingSignal);
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) install(s, onFatalSignal);
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  install(SIGWINCH, onWindowChange);
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t heldBack;
  sigemptyset(&heldBack);
  sigaddset(&heldBack, SIGWINCH);
  sigaddset(&heldBack, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &heldBack, &g_waitMask);
  sigdelset(&g_waitMask, SIGWINCH);
  sigdelset(&g_waitMask, SIGCONT);
  std::atexit([] {
    if (g_terminal) g_terminal->flush();
    giveBack(true);
  });
  std::set_terminate([] {
    giveBack(true);
    std::abort();
  });
}

// Waits up to the time (-1: without limit) for the descriptor to be ready;
// a held-back signal that comes meanwhile ends the wait (EINTR).
int waitFor(struct pollfd* descriptor, int milliseconds) {
  struct timespec limit = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  return ::ppoll(descriptor, descriptor ? 1 : 0, milliseconds < 0 ? nullptr : &limit, &g_waitMask);
}

struct WindowSize {
  int columns = 0;  // 0: not known
  int rows = 0;
  bool operator==(const WindowSize&) const = default;
};

WindowSize windowSize() {
  struct winsize size = {};
  if (::ioctl(kScreen, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

bool largeEnough(WindowSize size) {
  return size.columns == 0 || (size.columns >= kScreenColumns && size.rows >= kScreenRows);  // unknown: assume it fits
}

// The notice for a window that is too small, its words whole on every row.
std::string smallWindowNotice(WindowSize size) {
  const std::string text = std::string(g_programName) + " needs a window of at least " + std::to_string(kScreenColumns) +
                           " columns and " + std::to_string(kScreenRows) + " rows. This window has " +
                           std::to_string(size.columns) + " columns and " + std::to_string(size.rows) +
                           " rows. Please make it larger: the program goes on where it was, with what you type "
                           "meanwhile kept. Ctrl-C quits.";
  std::string notice = "\x1b[0m\x1b[r\x1b[?7l\x1b[H\x1b[2J";
  const std::vector<std::string> lines = wrapWords(text, size.columns);
  for (size_t k = 0; k < lines.size() && k < static_cast<size_t>(size.rows); ++k) {
    if (k > 0) notice += "\r\n";
    notice += lines[k];
  }
  return notice;
}

// Shows the notice (again whenever the size changes) and waits until the
// window holds 80 x 25. Keys typed meanwhile are appended to `typed`, for
// the dialogue to take when it goes on; Ctrl-C still ends the program.
void waitForLargeEnoughWindow(std::string& typed) {
  if (!g_screenIsTerminal) return;
  WindowSize shown;
  bool keyboardOpen = true;
  for (WindowSize size = windowSize(); !largeEnough(size); size = windowSize()) {
    if (!(size == shown)) {
      const std::string notice = smallWindowNotice(size);
      writeAll(kScreen, notice.data(), notice.size());
      shown = size;
    }
    struct pollfd keyboard = {kKeyboard, POLLIN, 0};
    if (waitFor(keyboardOpen ? &keyboard : nullptr, 500) > 0) {
      char bytes[4096];
      const ssize_t n = ::read(kKeyboard, bytes, sizeof bytes);
      if (n > 0) typed.append(bytes, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) keyboardOpen = false;  // the reader finds out
    }
  }
  g_windowChanged = 0;
  if (shown.columns != 0) writeAll(kScreen, kTakeScreen, sizeof kTakeScreen - 1);
}

// What the shell left on the screen goes up into the scroll-back, so the
// program starts on an empty screen with the cursor where the grid has it.
void startScreen() {
  if (!g_screenIsTerminal) return;
  struct winsize size = {};
  const int rows = ::ioctl(kScreen, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : kScreenRows;
  std::string start = "\x1b[" + std::to_string(rows) + ";1H" + std::string(static_cast<size_t>(rows), '\n');
  start += "\x1b[H\x1b[2J";
  writeAll(kScreen, start.data(), start.size());
}

[[noreturn]] void endOfInput() {
  if (g_terminal) g_terminal->flush();
  giveBack(true);
  std::fprintf(stderr, "%s: the input ended before the dialogue did\n", g_programName);
  std::exit(1);
}

// The keyboard of the terminal, or the script on standard input. The bytes
// of the keyboard go through the key decoder; a script's are keys as they are.
class PosixKeys : public KeySource {
 public:
  PosixKeys() : interactive_(g_keyboardIsTerminal != 0) {}

  bool interactive() const override { return interactive_; }

  int readKey() override {
    if (!interactive_) {
      if (script_.empty() && !fill(-1)) endOfInput();
      const int first = static_cast<unsigned char>(takeScriptByte());
      return first == '\n' ? kKeyEnter : first;
    }
    for (int key = 0;;) {
      if (decoder_.next(key)) return key;
      if (decoder_.pending()) {
        // The rest of a key begun may take a moment to arrive.
        if (!fill(kSequenceMilliseconds)) decoder_.timeout();
      } else if (!fill(-1)) {
        endOfInput();
      }
    }
  }

  bool keyWaiting(int milliseconds) override {
    return (interactive_ ? decoder_.hasBytes() : !script_.empty()) || ended_ || fill(milliseconds);
  }

  std::string readScriptLine() override {
    std::string line;
    for (;;) {
      if (script_.empty() && !fill(-1)) {
        if (line.empty()) endOfInput();
        break;  // a last line without its line end still counts
      }
      const char c = takeScriptByte();
      if (c == '\n') break;
      line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  void setScreenLost(Terminal* terminal) { terminal_ = terminal; }

  void waitForWindow() {
    std::string typed;
    waitForLargeEnoughWindow(typed);
    take(typed);
  }

 private:
  char takeScriptByte() {
    const char c = script_.front();
    script_.erase(0, 1);
    return c;
  }

  void take(std::string_view bytes) {
    if (interactive_) {
      decoder_.feed(bytes);
    } else {
      script_.append(bytes);
    }
  }

  // Reads what is there, waiting up to the time (-1: without limit).
  // False when nothing came in time or the input has ended.
  bool fill(int milliseconds) {
    if (ended_) return false;
    for (;;) {
      std::string typed;
      lookAfterScreen(typed);
      if (!typed.empty()) {  // typed while the window was too small
        take(typed);
        return true;
      }
      struct pollfd keyboard = {kKeyboard, POLLIN, 0};
      const int ready = waitFor(&keyboard, milliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return false;
      char bytes[4096];
      const ssize_t n = ::read(kKeyboard, bytes, sizeof bytes);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        ended_ = true;
        return false;
      }
      take(std::string_view(bytes, static_cast<size_t>(n)));
      return true;
    }
  }

  // After a resize or a return from Ctrl-Z the window may have lost what the
  // program drew: draw the grid again.
  void lookAfterScreen(std::string& typed) {
    if (!g_windowChanged && !g_resumed) return;
    g_windowChanged = 0;
    g_resumed = 0;
    if (!g_screenIsTerminal || !terminal_) return;
    waitForLargeEnoughWindow(typed);
    terminal_->redraw();
  }

  bool interactive_;
  bool ended_ = false;
  KeyDecoder decoder_;
  std::string script_;
  Terminal* terminal_ = nullptr;
};

// Standard output. A screen that can no longer be written ends the program
// at once: _exit, since the exit handlers would only try to write it again.
[[noreturn]] void screenLost(int error) {
  giveBack(false);
  const std::string why = std::string(g_programName) + ": the screen (standard output) could not be written: " +
                          std::strerror(error) + "\n";
  writeAll(STDERR_FILENO, why.data(), why.size());
  ::_exit(1);
}

class PosixScreen : public ScreenDevice {
 public:
  void send(std::string_view bytes) override {
    if (!writeAll(kScreen, bytes.data(), bytes.size())) screenLost(errno);
    if (terminal_) g_cursorMidLine = terminal_->column() != 0;
  }

  void graphicsMode(bool shown) override { g_graphicsShown = shown; }

  void setTerminal(const Terminal* terminal) { terminal_ = terminal; }

 private:
  const Terminal* terminal_ = nullptr;
};

}  // namespace

struct ConsoleSession::Parts {
  PosixKeys keys;
  PosixScreen screen;
  Terminal terminal{keys, screen};
};

ConsoleSession::ConsoleSession(const char* programName) {
  g_programName = programName;
  g_keyboardIsTerminal = ::isatty(kKeyboard);
  g_screenIsTerminal = ::isatty(kScreen);
  if (g_keyboardIsTerminal) ::tcgetattr(kKeyboard, &g_savedModes);
  installHandlers();
  startScreen();
  take();
  parts_ = std::make_unique<Parts>();
  parts_->keys.waitForWindow();
  parts_->keys.setScreenLost(&parts_->terminal);
  parts_->screen.setTerminal(&parts_->terminal);
  g_terminal = &parts_->terminal;
}

ConsoleSession::~ConsoleSession() {
  parts_->terminal.flush();
  g_terminal = nullptr;
  giveBack(true);
}

Terminal& ConsoleSession::terminal() { return parts_->terminal; }

}  // namespace platform
