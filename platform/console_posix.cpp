#include "platform/console_session.h"

#include "platform/plain_screen.h"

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
// The plain-text screen when standard output is not a terminal, else null.
PlainScreen* g_plainScreen = nullptr;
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
    if (g_plainScreen) g_plainScreen->finish();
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
  // The last plain screen first: a screen that cannot be written is told instead.
  if (g_plainScreen) g_plainScreen->finish();
  giveBack(true);
  std::fprintf(stderr, "%s: the input ended before the dialogue did\n", g_programName);
  std::exit(1);
}

// The keyboard of the terminal, or the script on standard input.
class PosixKeys : public KeySource {
 public:
  PosixKeys() : interactive_(g_keyboardIsTerminal != 0) {}

  bool interactive() const override { return interactive_; }

  int readKey() override {
    const int first = nextByte();
    if (!interactive_) return first == '\n' ? kKeyEnter : first;
    if (first == kKeyEscape) return escapeSequence();
    if (first >= 0x80) return utf8Character(first);
    return first;
  }

  bool keyWaiting(int milliseconds) override { return !buffer_.empty() || ended_ || fill(milliseconds); }

  std::string readScriptLine() override {
    std::string line;
    for (;;) {
      if (buffer_.empty() && !fill(-1)) {
        if (line.empty()) endOfInput();
        break;  // a last line without its line end still counts
      }
      const char c = takeByte();
      if (c == '\n') break;
      line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  void setScreenLost(Terminal* terminal) { terminal_ = terminal; }

  void waitForWindow() { waitForLargeEnoughWindow(buffer_); }

 private:
  char takeByte() {
    const char c = buffer_.front();
    buffer_.erase(0, 1);
    return c;
  }

  int nextByte() {
    if (buffer_.empty() && !fill(-1)) endOfInput();
    return static_cast<unsigned char>(takeByte());
  }

  // A byte that belongs to a key already begun, or -1 when none follows soon.
  int followingByte() {
    if (buffer_.empty() && !fill(kSequenceMilliseconds)) return -1;
    return static_cast<unsigned char>(takeByte());
  }

  // Reads what is there, waiting up to the time (-1: without limit).
  // False when nothing came in time or the input has ended.
  bool fill(int milliseconds) {
    if (ended_) return false;
    for (;;) {
      lookAfterScreen();
      if (!buffer_.empty()) return true;  // typed while the window was too small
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
      buffer_.append(bytes, static_cast<size_t>(n));
      return true;
    }
  }

  // After a resize or a return from Ctrl-Z the window may have lost what the
  // program drew: draw the grid again.
  void lookAfterScreen() {
    if (!g_windowChanged && !g_resumed) return;
    g_windowChanged = 0;
    g_resumed = 0;
    if (!g_screenIsTerminal || !terminal_) return;
    waitForLargeEnoughWindow(buffer_);
    terminal_->redraw();
  }

  // The character a typed byte of 0x80 or above begins. Bytes that do not
  // make one are the replacement character; a byte that cannot continue it
  // stays for the next key.
  int utf8Character(int lead) {
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::string bytes(1, static_cast<char>(lead));
    while (static_cast<int>(bytes.size()) < length) {
      if (buffer_.empty() && !fill(kSequenceMilliseconds)) break;
      if ((static_cast<unsigned char>(buffer_.front()) >> 6) != 0x2) break;
      bytes += takeByte();
    }
    const Utf8Character character = utf8CharacterAt(bytes, 0);
    return character.length == static_cast<int>(bytes.size()) ? static_cast<int>(character.code) : kReplacementCharacter;
  }

  // ESC alone is the Escape key; ESC [ ..., ESC O x and ESC with one
  // character (Alt and a key) are one key each, taken whole so nothing of
  // them reaches later input.
  int escapeSequence() {
    if (buffer_.empty() && !fill(kSequenceMilliseconds)) return kKeyEscape;
    const char introducer = buffer_.front();
    // ESC then a control key (Escape again, Enter, Backspace) is two keys.
    if (static_cast<unsigned char>(introducer) < 32 || introducer == 127) return kKeyEscape;
    takeByte();
    if (introducer != '[' && introducer != 'O') {
      const auto lead = static_cast<unsigned char>(introducer);
      if (lead >= 0x80) utf8Character(lead);
      return kKeyOther;
    }
    if (introducer == 'O') {
      const int final = followingByte();
      return final == 'M' ? kKeyEnter : finalKey(final);  // M: Enter on the keypad
    }
    if (!buffer_.empty() && buffer_.front() == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
      takeByte();
      const int final = followingByte();
      return final >= 'A' && final <= 'E' ? kKeyF1 + (final - 'A') : kKeyOther;
    }
    std::string parameters;
    for (int length = 0; length < 32; ++length) {
      const int c = followingByte();
      if (c < 0) return kKeyOther;
      if (c >= 0x40 && c <= 0x7E) return controlSequence(parameters, static_cast<char>(c));
      parameters += static_cast<char>(c);
    }
    return kKeyOther;
  }

  // The last byte of ESC O x, or of ESC [ ... x with any modifiers.
  static int finalKey(int final) {
    switch (final) {
      case 'A': return kKeyUp;
      case 'B': return kKeyDown;
      case 'C': return kKeyRight;
      case 'D': return kKeyLeft;
      case 'H': return kKeyHome;
      case 'F': return kKeyEnd;
      case 'P': return kKeyF1;
      case 'Q': return kKeyF2;
      case 'R': return kKeyF3;
      case 'S': return kKeyF4;
      default: return kKeyOther;
    }
  }

  static int controlSequence(const std::string& parameters, char final) {
    if (final != '~') return finalKey(final);
    switch (std::atoi(parameters.c_str())) {
      case 1: case 7: return kKeyHome;
      case 2: return kKeyInsert;
      case 3: return kKeyDelete;
      case 4: case 8: return kKeyEnd;
      case 5: return kKeyPageUp;
      case 6: return kKeyPageDown;
      case 11: return kKeyF1;
      case 12: return kKeyF2;
      case 13: return kKeyF3;
      case 14: return kKeyF4;
      case 15: return kKeyF5;
      case 17: return kKeyF6;
      case 18: return kKeyF7;
      case 19: return kKeyF8;
      case 20: return kKeyF9;
      case 21: return kKeyF10;
      case 23: return kKeyF11;
      case 24: return kKeyF12;
      default: return kKeyOther;
    }
  }

  bool interactive_;
  bool ended_ = false;
  std::string buffer_;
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
  // A standard output that is not a terminal gets the screens' text as
  // plain lines, without control sequences.
  PlainScreen plain{screen};
  Terminal terminal{keys, g_screenIsTerminal ? static_cast<ScreenDevice&>(screen) : plain};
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
  if (!g_screenIsTerminal) g_plainScreen = &parts_->plain;
}

ConsoleSession::~ConsoleSession() {
  parts_->terminal.flush();
  if (g_plainScreen) g_plainScreen->finish();
  g_plainScreen = nullptr;
  g_terminal = nullptr;
  giveBack(true);
}

Terminal& ConsoleSession::terminal() { return parts_->terminal; }

}  // namespace platform
