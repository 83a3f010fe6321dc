#include "platform/terminal/console_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/child_process_posix.h"
#include "platform/system/console_posix.h"
#include "platform/terminal/console_keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/files/replacing_file.h"
#include "platform/terminal/script_reader.h"
#include "platform/terminal/session_ending.h"
#include "platform/terminal/vt_writer.h"
#include "platform/terminal/window_notice.h"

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
volatile sig_atomic_t g_resumed = 0;          // continued after a stop: take the terminal again
volatile sig_atomic_t g_graphicsShown = 0;    // the alternate screen is in use
Terminal* g_terminal = nullptr;
// A byte written here by the handlers of SIGWINCH and SIGCONT ends any wait
// for input at once, so a resize or a return from a stop is never missed
// however it falls against the look at the window before the wait.
int g_wake[2] = {-1, -1};
// The notice of a small window was shown while the program was busy.
bool g_noticeShown = false;

using vt::kGiveBackScreen;
using vt::kLeaveGraphicsScreen;
using vt::kTakeScreen;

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

// The terminal's modes and screen as they were, for a stop or for good.
// Safe inside a signal handler: only write() and tcsetattr(). The modes
// first, as they never wait; an ending signal that comes while the screen's
// bytes wait to be written gives everything back again, then ends.
void releaseTerminal(bool endLine) {
  if (!g_taken) return;
  if (g_keyboardIsTerminal) ::tcsetattr(kKeyboard, TCSANOW, &g_savedModes);
  if (g_screenIsTerminal) {
    if (g_graphicsShown) writeAll(kScreen, kLeaveGraphicsScreen, sizeof kLeaveGraphicsScreen - 1);
    writeAll(kScreen, kGiveBackScreen, sizeof kGiveBackScreen - 1);
    if (endLine && g_cursorMidLine) writeAll(kScreen, "\r\n", 2);
  }
  g_taken = 0;
}

// Our modes, whatever the terminal holds now: after a stop the shell may
// have put its own in force while g_taken still says ours are. Not called
// from a handler.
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

// The signals that are faults of the program itself: after the terminal is
// given back they take their default action (a core dump where the system
// makes one), so that the fault can be looked into.
bool isFault(int signal) {
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    if (signal == fault) return true;
  }
  return false;
}

// THE one way out. Every way out of the program calls it: the end of the
// session, exit() (atexit), the end of the input, a screen that cannot be
// written, an uncaught exception (terminate), every ending signal and every
// fault. A print command still running is ended with its whole process
// group, the temporaries of files not yet put in place (a CSV file) are
// removed, and the terminal is given back as it was; once done, it does
// nothing. Only async-signal-safe calls (kill, tcsetattr, write), so that a
// handler may call it too.
void giveBack(bool endLine = true) {
  endRunningChildGroups();
  removeTemporariesOnSignal();
  releaseTerminal(endLine);
}

void endingSignalsByDefault();

// The system calls of the ending; when and in which order is the core's
// (SessionEnding).
class PosixEnding : public EndingCalls {
 public:
  void giveBack(bool endLine) override { platform::giveBack(endLine); }
  void endingByDefault() override { endingSignalsByDefault(); }
  void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text.data(), text.size()); }
  [[noreturn]] void endNow(int status) override { ::_exit(status); }
  [[noreturn]] void endThroughExitHandlers(int status) override { std::exit(status); }
};

PosixEnding g_endingCalls;
SessionEnding g_ending{g_endingCalls};

// Back from a stop (SIGCONT's flag): our modes again whatever g_taken says,
// and the screen to be drawn again, as after a resize. Sent on with bg,
// tcsetattr stops the program here (SIGTTOU) until fg, which comes back
// through here again.
void takeAgain() {
  g_resumed = 0;
  if (!g_ending.isOpen()) return;
  take();
  g_windowChanged = 1;
}

void wake();

// Every signal that ends the program. A fault (the program cannot go on)
// ends it here and now: the one way out, then the fault's default action.
// Any other goes to the ending policy: the first is only noted, and wakes
// the main loop, which writes what the screen holds before taking the same
// way out (writing the screen is not safe here, as the handler may have
// come in the middle of a change of it); the alarm makes sure the program
// ends even where the main loop never looks. A second one (a second
// Ctrl-C, or the alarm) ends the program here: the one way out, then 128 +
// the first one's signal number.
void onEndingSignal(int signal) {
  if (!isFault(signal)) {
    const EndingDecision decision = g_ending.request(128 + signal);
    if (decision.action == EndingDecision::Action::kLeftToMainLoop) {
      ::alarm(static_cast<unsigned>((decision.fallbackMilliseconds + 999) / 1000));
      wake();
      return;
    }
    giveBack();
    ::_exit(decision.status);
  }
  giveBack();
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void wake() {
  if (g_wake[1] < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(g_wake[1], "", 1);
}

void install(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  // No stop, continue or resize comes in while a handler runs; an ending
  // signal does, so that a handler stuck on a screen that takes nothing can
  // still be ended. An interrupted read or write goes on (a wait does not:
  // it looks at what changed).
  sigemptyset(&action.sa_mask);
  for (int held : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&action.sa_mask, held);
  action.sa_flags = SA_RESTART;
  // A stack overflow is a SEGV (or a BUS) that needs a stack of its own;
  // the other handlers stay on the program's.
  if (signal == SIGSEGV || signal == SIGBUS) action.sa_flags |= SA_ONSTACK;
  ::sigaction(signal, &action, nullptr);
}

// Ctrl-Z: the terminal is given back and the program stops. This must
// happen here, before the stop, since the main loop does not run until fg:
// the least that does it is tcsetattr and write (both async-signal-safe),
// then the default action (raise). Once the program runs again (or at once,
// for a stop that the system discards because a shell without job control
// started the program), SIGCONT's flag has the main loop take the terminal
// again and draw the screen again.
void onStop(int) {
  const int savedError = errno;
  releaseTerminal(true);
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(SIGTSTP, &byDefault, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);  // stopped here, until SIGCONT
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  install(SIGTSTP, onStop);
  g_resumed = 1;
  wake();
  errno = savedError;
}

// The program runs again after a stop of any kind (an outside SIGSTOP too,
// after which the shell's modes are in force though g_taken says ours
// are). Only a flag and a wake: the main loop, at its next read, write or
// busy wait, takes the terminal whatever g_taken says, and draws the screen
// again (lookAfterTerminal).
void onContinue(int) {
  const int savedError = errno;
  g_resumed = 1;
  wake();
  errno = savedError;
}

// The window's size changed: only a flag and a wake. The main loop looks at
// the new size and draws the screen again (or the notice) where it next
// reads, writes or waits.
void onWindowChange(int) {
  const int savedError = errno;
  g_windowChanged = 1;
  wake();
  errno = savedError;
}

// Every signal whose default action ends the process. SIGPIPE is ignored
// instead: a screen or printer that goes away is a write that fails, told
// as such; and SIGXFSZ, which the run ignores from its start, so that a
// write past a file-size limit fails like one to a full disk.
void forEachEndingSignal(void (*act)(int)) {
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGALRM, SIGTERM, SIGUSR1,
                SIGUSR2, SIGXCPU, SIGSYS, SIGVTALRM, SIGPROF,
#ifdef SIGIO
                SIGIO,
#endif
#ifdef SIGPWR
                SIGPWR,
#endif
#ifdef SIGSTKFLT
                SIGSTKFLT,
#endif
#ifdef SIGEMT
                SIGEMT,
#endif
#ifdef SIGLOST
                SIGLOST,
#endif
       })
    act(s);
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) act(s);
#endif
}

// Once the terminal has been given back for good, a signal has nothing left
// to give back: it takes its default action at once. (No handler then runs
// while the exit handlers do, which may hold locks a handler would wait on,
// such as a sanitizer's at its leak check.)
void endingSignalsByDefault() {
  forEachEndingSignal([](int signal) { ::signal(signal, SIG_DFL); });
}

// Room for the handler of a fault when the program's own stack is used up.
alignas(16) char g_handlerStack[64 * 1024];

void leaveSession() { g_ending.leave(); }
void endIfSignalled() { g_ending.endIfRequested(); }

void installHandlers() {
  // Unless one is there already (a sanitizer's).
  stack_t current = {};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t own = {};
    own.ss_sp = g_handlerStack;
    own.ss_size = sizeof g_handlerStack;
    ::sigaltstack(&own, nullptr);
  }
  forEachEndingSignal([](int signal) { install(signal, onEndingSignal); });
  if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  install(SIGWINCH, onWindowChange);
  ::signal(SIGPIPE, SIG_IGN);
  std::atexit([] { leaveSession(); });
  std::set_terminate([] {
    leaveSession();
    std::abort();
  });
}

// Waits up to the time (-1: without limit) for the descriptor to be ready
// (none: only for the time); a resize or a return from a stop ends the wait
// at once (-1, EINTR).
int waitFor(struct pollfd* descriptor, int milliseconds) {
  struct pollfd watch[2] = {{g_wake[0], POLLIN, 0}, {-1, 0, 0}};
  if (descriptor) watch[1] = *descriptor;
  const int ready = ::poll(watch, 2, milliseconds);
  if (ready > 0 && (watch[0].revents & POLLIN)) {
    char drained[64];
    while (::read(g_wake[0], drained, sizeof drained) > 0) {}
    errno = EINTR;
    return -1;
  }
  if (descriptor) descriptor->revents = watch[1].revents;
  return ready;
}

WindowSize windowSize() {
  struct winsize size = {};
  if (::ioctl(kScreen, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}


// The notice for a window that is too small, its words whole on every row.
std::string smallWindowNotice(WindowSize size) {
  return vt::notice(platform::smallWindowNotice(g_ending.programName(), size.columns, size.rows));
}

// The wait for a larger window: the terminal's calls. Keys typed meanwhile
// are appended to `typed`, for the dialogue to take when it goes on; Ctrl-C
// still ends the program.
class TerminalWindow : public WindowWatch {
 public:
  explicit TerminalWindow(std::string& typed) : typed_(typed) {}
  WindowSize size() override { return windowSize(); }
  void showNotice(const std::vector<std::string>& lines, WindowSize) override {
    const std::string notice = vt::notice(lines);
    writeAll(kScreen, notice.data(), notice.size());
  }
  void waitKeepingKeys(int milliseconds) override {
    endIfSignalled();
    struct pollfd keyboard = {kKeyboard, POLLIN, 0};
    if (waitFor(keyboardOpen_ ? &keyboard : nullptr, milliseconds) > 0) {
      char bytes[4096];
      const ssize_t n = ::read(kKeyboard, bytes, sizeof bytes);
      if (n > 0) typed_.append(bytes, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) keyboardOpen_ = false;  // the reader finds out
    }
  }
  void noticeOver(bool waited) override {
    g_windowChanged = 0;
    if (waited || g_noticeShown) writeAll(kScreen, kTakeScreen, sizeof kTakeScreen - 1);
    g_noticeShown = false;
  }

 private:
  std::string& typed_;
  bool keyboardOpen_ = true;
};

// How often the window is looked at while it is too small (a resize ends
// the wait at once through the wake pipe).
constexpr int kWindowLookMilliseconds = 500;

void waitForLargeEnoughWindow(std::string& typed) {
  if (!g_screenIsTerminal) return;
  TerminalWindow window(typed);
  platform::waitForLargeEnoughWindow(window, g_ending.programName(), kWindowLookMilliseconds);
}

// What the shell left on the screen goes up into the scroll-back, so the
// program starts on an empty screen with the cursor where the grid has it.
void startScreen() {
  if (!g_screenIsTerminal) return;
  struct winsize size = {};
  const int rows = ::ioctl(kScreen, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 ? size.ws_row : kScreenRows;
  const std::string start = vt::startScreen(rows);
  writeAll(kScreen, start.data(), start.size());
}

// The keyboard of the terminal, or the script on standard input. The bytes
// of the keyboard go through the key decoder; a script's are keys as they are.
class PosixKeys : public ConsoleKeys {
 public:
  PosixKeys() : ConsoleKeys(g_keyboardIsTerminal != 0, g_ending) {}

  void setScreenLost(Terminal* terminal) { terminal_ = terminal; }

  void waitForWindow() {
    std::string typed;
    waitForLargeEnoughWindow(typed);
    keep(typed);
  }

 private:
  int keyboardKey() override {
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

  bool keyboardKeyWaiting(int milliseconds) override { return decoder_.hasBytes() || ended_ || fill(milliseconds); }

  bool scriptReadyNow() override {
    struct pollfd input = {kKeyboard, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
  }

  void keep(std::string_view bytes) {
    if (interactive_) {
      decoder_.feed(bytes);
    } else {
      script_.keep(bytes);
    }
  }

  // The keyboard's bytes, waiting up to the time (-1: without limit).
  // False when nothing came in time or the input has ended.
  bool fill(int milliseconds) {
    if (ended_) return false;
    std::string bytes;
    const Read read = readMore(bytes, milliseconds);
    if (read == Read::kEnded) ended_ = true;
    decoder_.feed(bytes);
    return read == Read::kSome;
  }

  // Standard input's bytes, a keyboard's or a script's.
  Read readMore(std::string& bytes, int milliseconds) override {
    for (;;) {
      endIfSignalled();
      std::string typed;
      lookAfterScreen(typed);
      if (!typed.empty()) {  // typed while the window was too small
        bytes += typed;
        return Read::kSome;
      }
      struct pollfd keyboard = {kKeyboard, POLLIN, 0};
      // A script read without waiting for its output (inputWaiting): what
      // is gathered goes out before a read that waits after all.
      if (!interactive_ && milliseconds != 0 && terminal_ && ::poll(&keyboard, 1, 0) == 0) terminal_->flush();
      const int ready = waitFor(&keyboard, milliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return Read::kNothingYet;
      char piece[4096];
      const ssize_t n = ::read(kKeyboard, piece, sizeof piece);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return Read::kEnded;
      bytes.append(piece, static_cast<size_t>(n));
      return Read::kSome;
    }
  }

  // After a resize or a return from a stop the window may have lost what the
  // program drew: draw the grid again. Back from a stop, the terminal is
  // taken again first, whatever g_taken says (sent on with bg, this stops
  // the program until fg).
  void lookAfterScreen(std::string& typed) {
    if (!g_windowChanged && !g_resumed) return;
    g_windowChanged = 0;
    if (g_resumed) takeAgain();
    if (!g_screenIsTerminal || !terminal_) return;
    TerminalWindow window(typed);
    platform::redrawWhenLargeEnough(window, g_ending.programName(), kWindowLookMilliseconds, *terminal_);
  }

  bool ended_ = false;  // the keyboard's input
  KeyDecoder decoder_;
  Terminal* terminal_ = nullptr;
};

// Standard output. A screen that can no longer be written ends the program.
[[noreturn]] void screenLost(int error) { g_ending.screenLost(std::string(": ") + std::strerror(error)); }

class PosixScreen : public ScreenDevice {
 public:
  Rendering rendering() const override { return g_screenIsTerminal ? Rendering::kVt : Rendering::kPlain; }

  void send(std::string_view bytes) override {
    // Resized, or back from a stop, while the program writes (a long
    // table): the window must hold the grid before it goes on, and the
    // grid, these bytes and all, is drawn again whole.
    if (g_resumed && !g_ending.leaving()) takeAgain();
    if (g_windowChanged && g_screenIsTerminal && terminal_ && keys_ && !terminal_->inGraphics() && !g_ending.leaving()) {
      g_windowChanged = 0;
      keys_->waitForWindow();
      std::string screen;
      vt::appendRepaint(screen, terminal_->screen());
      if (!writeAll(kScreen, screen.data(), screen.size())) screenLost(errno);
    } else if (!writeAll(kScreen, bytes.data(), bytes.size())) {
      screenLost(errno);
    }
    if (terminal_) g_cursorMidLine = terminal_->column() != 0;
    endIfSignalled();
  }

  void graphicsMode(bool shown) override { g_graphicsShown = shown; }

  void setTerminal(const Terminal* terminal, PosixKeys* keys) {
    terminal_ = terminal;
    keys_ = keys;
  }

 private:
  const Terminal* terminal_ = nullptr;
  PosixKeys* keys_ = nullptr;
};

}  // namespace

struct ConsoleSession::Parts {
  PosixKeys keys;
  PosixScreen screen;
  Terminal terminal{keys, screen};
};

ConsoleSession::ConsoleSession(const char* programName) {
  g_keyboardIsTerminal = ::isatty(kKeyboard);
  g_screenIsTerminal = ::isatty(kScreen);
  if (g_keyboardIsTerminal) ::tcgetattr(kKeyboard, &g_savedModes);
  installHandlers();
  startScreen();
  g_ending.open(programName);
  take();
  parts_ = std::make_unique<Parts>();
  parts_->keys.waitForWindow();
  parts_->keys.setScreenLost(&parts_->terminal);
  parts_->screen.setTerminal(&parts_->terminal, &parts_->keys);
  g_terminal = &parts_->terminal;
  g_ending.setTerminal(g_terminal);
}

ConsoleSession::~ConsoleSession() {
  leaveSession();
  g_ending.setTerminal(nullptr);
  g_terminal = nullptr;
}

void lookAfterTerminalWhileBusy() {
  endIfSignalled();
  if (g_resumed) takeAgain();
  if (!g_windowChanged) return;
  if (!g_screenIsTerminal || !g_terminal) {
    g_windowChanged = 0;
    return;
  }
  const WindowSize size = windowSize();
  if (!largeEnough(size)) {
    // Told at once; the program waits for a larger window only where it
    // next writes or waits for a key (g_windowChanged stays set).
    const std::string notice = smallWindowNotice(size);
    writeAll(kScreen, notice.data(), notice.size());
    g_noticeShown = true;
    g_windowChanged = 1;
    return;
  }
  g_windowChanged = 0;
  if (g_noticeShown) writeAll(kScreen, kTakeScreen, sizeof kTakeScreen - 1);
  g_noticeShown = false;
  g_terminal->redraw();
}

Terminal& ConsoleSession::terminal() { return parts_->terminal; }

}  // namespace platform
