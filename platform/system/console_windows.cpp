// The Windows console session: keys from ReadConsoleInputW, the screen drawn
// from the grid with WriteConsoleOutputW (the classic console API; no VT
// mode), and the console given back as it was on every way out.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/terminal/console_cells.h"
#include "platform/terminal/console_keys.h"
#include "platform/terminal/console_session.h"
#include "platform/files/replacing_file.h"
#include "platform/terminal/screen_abilities.h"
#include "platform/terminal/script_encoding.h"
#include "platform/terminal/script_reader.h"
#include "platform/terminal/session_ending.h"
#include "platform/terminal/window_notice.h"
#include "platform/terminal/windows_keys.h"

namespace platform {

ScreenFacts gatherScreenFacts() {
  ScreenFacts facts;
  DWORD mode = 0;
  facts.kind = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) ? ScreenFacts::Kind::Console
                                                                           : ScreenFacts::Kind::None;
  facts.term = std::getenv("TERM");
  facts.noColour = std::getenv("NO_COLOR");
  // Windows Terminal shows braille and box characters; the classic console
  // window's fonts may not.
  const char* windowsTerminal = std::getenv("WT_SESSION");
  facts.unicode = windowsTerminal != nullptr && *windowsTerminal != '\0';
  return facts;
}

namespace {

// Status on Ctrl-C and Ctrl-Break, and on the window being closed (or the
// user logging off), as POSIX's 128 + SIGINT and 128 + SIGHUP.
constexpr UINT kInterruptedStatus = 130;
constexpr UINT kClosedStatus = 129;
// How often the window's size is looked at while waiting (Wine's console
// sends no size events).
constexpr DWORD kWindowLookMilliseconds = 250;

HANDLE g_keyboard = INVALID_HANDLE_VALUE;
HANDLE g_screen = INVALID_HANDLE_VALUE;
bool g_keyboardIsConsole = false;
bool g_screenIsConsole = false;
bool g_onWine = false;
// What the console was when the program started.
DWORD g_savedKeyboardMode = 0;
DWORD g_savedScreenMode = 0;
CONSOLE_CURSOR_INFO g_savedCursor = {};
CONSOLE_SCREEN_BUFFER_INFO g_savedBuffer = {};
std::vector<CHAR_INFO> g_savedCells;  // the window's contents
SMALL_RECT g_savedWindow = {};
std::atomic<bool> g_taken{false};
// The console is drawn and given back by one thread at a time: Ctrl-C's
// handler runs on a thread of its own.
CRITICAL_SECTION g_consoleLock;
// The console window's title before the program named it, given back with
// the rest.
wchar_t g_savedTitle[1024];
bool g_titleSaved = false;

class ConsoleLock {
 public:
  ConsoleLock() { ::EnterCriticalSection(&g_consoleLock); }
  ~ConsoleLock() { ::LeaveCriticalSection(&g_consoleLock); }
  ConsoleLock(const ConsoleLock&) = delete;
  ConsoleLock& operator=(const ConsoleLock&) = delete;
};

WORD textAttributes() { return static_cast<WORD>(g_savedBuffer.wAttributes & 0xFF); }

// Reads or writes a rectangle of the buffer row by row, so a large window
// never goes over what one console call takes.
void copyCells(std::vector<CHAR_INFO>& cells, SMALL_RECT area, bool write) {
  const SHORT width = static_cast<SHORT>(area.Right - area.Left + 1);
  const SHORT height = static_cast<SHORT>(area.Bottom - area.Top + 1);
  if (width <= 0 || height <= 0) return;
  if (!write) cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), CHAR_INFO{});
  for (SHORT r = 0; r < height; ++r) {
    SMALL_RECT row = {area.Left, static_cast<SHORT>(area.Top + r), area.Right, static_cast<SHORT>(area.Top + r)};
    CHAR_INFO* first = cells.data() + static_cast<size_t>(r) * static_cast<size_t>(width);
    if (write) {
      ::WriteConsoleOutputW(g_screen, first, {width, 1}, {0, 0}, &row);
    } else {
      ::ReadConsoleOutputW(g_screen, first, {width, 1}, {0, 0}, &row);
    }
  }
}

// THE one way out: every way out of the program calls it (the end of the
// session, exit(), the end of the input, a screen that cannot be written,
// an uncaught exception, abort(), a crash, Ctrl-C and the window closed).
// The console is given back as it was: its contents, cursor, attributes and
// modes. A print command still running ends with the program: it runs in a
// Job object that is killed when the program's handle to it closes, as it
// does on every way out. Safe from any thread, more than once.
void giveBack() {
  removeTemporariesOnSignal();
  ConsoleLock lock;
  if (!g_taken.exchange(false)) return;
  if (g_screenIsConsole) {
    // The screen may have reached past the window it started in (a window
    // made larger meanwhile): blank first, then what was there.
    CONSOLE_SCREEN_BUFFER_INFO now;
    if (::GetConsoleScreenBufferInfo(g_screen, &now)) {
      const SHORT left = g_savedWindow.Left, top = g_savedWindow.Top;
      const int width = std::min<int>(kScreenColumns, now.dwSize.X - left);
      DWORD written = 0;
      for (SHORT row = top; width > 0 && row < top + kScreenRows && row < now.dwSize.Y; ++row) {
        ::FillConsoleOutputCharacterW(g_screen, L' ', static_cast<DWORD>(width), {left, row}, &written);
        ::FillConsoleOutputAttribute(g_screen, g_savedBuffer.wAttributes, static_cast<DWORD>(width), {left, row},
                                     &written);
      }
    }
    copyCells(g_savedCells, g_savedWindow, true);
    ::SetConsoleTextAttribute(g_screen, g_savedBuffer.wAttributes);
    ::SetConsoleCursorInfo(g_screen, &g_savedCursor);
    ::SetConsoleCursorPosition(g_screen, g_savedBuffer.dwCursorPosition);
    ::SetConsoleMode(g_screen, g_savedScreenMode);
  }
  if (g_titleSaved) ::SetConsoleTitleW(g_savedTitle);
  if (g_keyboardIsConsole) ::SetConsoleMode(g_keyboard, g_savedKeyboardMode);
}

// The system calls of the ending; when and in which order is the core's
// (SessionEnding).
class WindowsEnding : public EndingCalls {
 public:
  void giveBack(bool) override { platform::giveBack(); }
  void writeError(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  [[noreturn]] void endNow(int status) override { ::ExitProcess(static_cast<UINT>(status)); }
  [[noreturn]] void endThroughExitHandlers(int status) override { std::exit(status); }
};

WindowsEnding g_endingCalls;
SessionEnding g_ending{g_endingCalls};

// Ctrl-C and the window closed: on a thread of their own, while the main
// thread may be in the middle of a change of the screen. The ending policy
// notes the first one's status; the main loop, which looks for it at every
// wait and every draw, writes what the screen holds and takes the one way
// out. If it has not within the policy's time, or at a second one, the
// handler gives the console back itself and ends the program.
BOOL WINAPI onControl(DWORD event) {
  UINT status = 0;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: status = kInterruptedStatus; break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: status = kClosedStatus; break;
    default: return FALSE;
  }
  const EndingDecision decision = g_ending.request(static_cast<int>(status));
  if (decision.action == EndingDecision::Action::kLeftToMainLoop) {
    for (const long start = millisecondsNow(); millisecondsNow() - start < decision.fallbackMilliseconds;) ::Sleep(10);
  }
  giveBack();
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(decision.status));
  return TRUE;
}

// A crash: the program cannot go on, so the one way out is taken here,
// without writing the screen.
LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
  giveBack();
  return EXCEPTION_CONTINUE_SEARCH;  // and Windows ends the program as for any crash
}

// What the screen holds goes out, then the one way out (SessionEnding).
// From the main thread only.
void leaveSession() { g_ending.leave(); }

// Where the main loop looks for Ctrl-C: every wait for input and every draw.
void endIfInterrupted() { g_ending.endIfRequested(); }

void installHandlers() {
  ::SetConsoleCtrlHandler(onControl, TRUE);
  ::SetUnhandledExceptionFilter(onCrash);
  // abort() (a failed check, a second exception) ends the program without
  // the exception filter: the console is given back first there too. The
  // program cannot go on, so the handler takes the one way out itself
  // (console calls only; the screen is not written).
  ::signal(SIGABRT, [](int) {
    giveBack();
    ::signal(SIGABRT, SIG_DFL);
    ::raise(SIGABRT);
  });
  std::atexit([] { leaveSession(); });
  std::set_terminate([] {
    leaveSession();
    std::abort();
  });
}

[[noreturn]] void cannotSetUp(const char* what) {
  const DWORD error = ::GetLastError();
  giveBack();
  std::fprintf(stderr, "%s: the console could not be set up (%s, error %lu)\n", g_ending.programName(), what,
               static_cast<unsigned long>(error));
  std::exit(1);
}

// Single keys without echo; Ctrl-C and Ctrl-Break stay events for the
// handler; size changes come as events where the console sends them; no
// mouse, no selection by the mouse (Quick Edit would freeze the program's
// output while something is selected).
void take() {
  if (g_keyboardIsConsole &&
      !::SetConsoleMode(g_keyboard, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS))
    cannotSetUp("keyboard mode");
  if (g_screenIsConsole) {
    // The window the program starts in is cleared; its contents come back at the end.
    const SMALL_RECT window = g_savedWindow;
    const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
    DWORD written = 0;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
      ::FillConsoleOutputCharacterW(g_screen, L' ', width, {window.Left, row}, &written);
      ::FillConsoleOutputAttribute(g_screen, textAttributes(), width, {window.Left, row}, &written);
    }
  }
  g_taken = true;
}

WindowSize windowSize(SMALL_RECT* window = nullptr) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!g_screenIsConsole || !::GetConsoleScreenBufferInfo(g_screen, &info)) return {};
  if (window) *window = info.srWindow;
  return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

// A console made for this program alone (started from the Start menu or by
// a double-click: no other process shares it) whose window is smaller than
// 80 x 25 is made that large, as far as the console allows: first its
// buffer, then its window. A console shared with the command prompt that
// started the program is left as its user set it; the notice says what the
// program needs.
void growOwnConsoleWindow(HANDLE screen) {
  DWORD processes[2] = {};
  if (::GetConsoleProcessList(processes, 2) != 1) return;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(screen, &info)) return;
  const SHORT columns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  const SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  if (columns >= kScreenColumns && rows >= kScreenRows) return;
  const COORD largest = ::GetLargestConsoleWindowSize(screen);
  const SHORT wantedColumns = std::max<SHORT>(columns, std::min<SHORT>(kScreenColumns, largest.X));
  const SHORT wantedRows = std::max<SHORT>(rows, std::min<SHORT>(kScreenRows, largest.Y));
  const COORD buffer{std::max(info.dwSize.X, wantedColumns), std::max(info.dwSize.Y, wantedRows)};
  if ((buffer.X != info.dwSize.X || buffer.Y != info.dwSize.Y) && !::SetConsoleScreenBufferSize(screen, buffer)) return;
  SMALL_RECT window;
  window.Left = std::min<SHORT>(info.srWindow.Left, static_cast<SHORT>(buffer.X - wantedColumns));
  window.Top = std::min<SHORT>(info.srWindow.Top, static_cast<SHORT>(buffer.Y - wantedRows));
  window.Right = static_cast<SHORT>(window.Left + wantedColumns - 1);
  window.Bottom = static_cast<SHORT>(window.Top + wantedRows - 1);
  ::SetConsoleWindowInfo(screen, TRUE, &window);
}

// A combining mark joined to its character where Windows has the two as one.
char16_t joinMark(char16_t character, char32_t mark) {
  if (mark > 0xFFFF) return 0;
  const WCHAR pair[2] = {static_cast<WCHAR>(character), static_cast<WCHAR>(mark)};
  WCHAR joined[4] = {};
  return ::FoldStringW(MAP_PRECOMPOSED, pair, 2, joined, 4) == 1 ? static_cast<char16_t>(joined[0]) : 0;
}

// The cells in the console's own form. A wide character's second cell is
// U+FFFF for Wine's console, which lays the character out from that, and the
// character again, marked as the trailing half, for Windows' own.
void toCharInfo(const ConsoleCells& cells, std::vector<CHAR_INFO>& out) {
  out.resize(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    const ConsoleCell& cell = cells[k];
    WORD attributes = cell.colour >= 0 && cell.colour < 16
                          ? static_cast<WORD>((textAttributes() & 0xF0) | cell.colour)
                          : textAttributes();
    WCHAR character = static_cast<WCHAR>(cell.character);
    if (cell.half == ConsoleCell::Half::Leading && !g_onWine) attributes |= COMMON_LVB_LEADING_BYTE;
    if (cell.half == ConsoleCell::Half::Trailing) {
      if (g_onWine) character = 0xFFFF;
      else attributes |= COMMON_LVB_TRAILING_BYTE;
    }
    out[k].Char.UnicodeChar = character;
    out[k].Attributes = attributes;
  }
}

// Draws a screenful in one call, at the top-left corner of the window the
// program started in: the part of the buffer that is given back at the end,
// wherever the window has been scrolled meanwhile.
void drawCells(std::vector<CHAR_INFO>& cells, int cursorRow, int cursorColumn, bool cursorShown) {
  const SMALL_RECT window = g_savedWindow;
  SMALL_RECT area = {window.Left, window.Top, static_cast<SHORT>(window.Left + kScreenColumns - 1),
                     static_cast<SHORT>(window.Top + kScreenRows - 1)};
  ::WriteConsoleOutputW(g_screen, cells.data(), {kScreenColumns, kScreenRows}, {0, 0}, &area);
  CONSOLE_CURSOR_INFO cursor = g_savedCursor;
  cursor.bVisible = cursorShown ? TRUE : FALSE;
  if (cursor.dwSize == 0) cursor.dwSize = 25;
  ::SetConsoleCursorInfo(g_screen, &cursor);
  if (cursorShown)
    ::SetConsoleCursorPosition(g_screen, {static_cast<SHORT>(window.Left + cursorColumn),
                                          static_cast<SHORT>(window.Top + cursorRow)});
}

// The notice for a window that is too small, drawn in the window.
void showSmallWindowNotice(const std::vector<std::string>& lines, WindowSize size) {
  SMALL_RECT window = {};
  windowSize(&window);
  std::vector<CHAR_INFO> cells(static_cast<size_t>(size.columns) * static_cast<size_t>(size.rows),
                               CHAR_INFO{{L' '}, textAttributes()});
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::u32string text = decodeUtf8(lines[k]);
    for (size_t c = 0; c < text.size() && c < static_cast<size_t>(size.columns); ++c)
      cells[k * static_cast<size_t>(size.columns) + c].Char.UnicodeChar = static_cast<WCHAR>(text[c]);  // ASCII
  }
  ConsoleLock lock;
  if (!g_taken) return;
  copyCells(cells, window, true);
  ::SetConsoleCursorPosition(g_screen, {window.Left, window.Top});
}

// The keyboard of the console, or the script on standard input.
class WindowsKeys : public ConsoleKeys, WindowWatch {
 public:
  WindowsKeys() : ConsoleKeys(g_keyboardIsConsole, g_ending) {}

  void setTerminal(Terminal* terminal) { terminal_ = terminal; }

  // Shows the notice (again whenever the size changes) and waits until the
  // window holds 80 x 25; keys typed meanwhile are kept for the dialogue.
  // True when it had to wait.
  bool waitForLargeEnoughWindow() {
    if (!g_screenIsConsole) return false;
    return platform::waitForLargeEnoughWindow(*this, g_ending.programName(), kWindowLookMilliseconds);
  }

 private:
  int keyboardKey() override {
    while (keys_.empty()) fillKeys(INFINITE);
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool keyboardKeyWaiting(int milliseconds) override {
    if (keys_.empty()) fillKeys(milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
    return !keys_.empty();
  }

  // A file always, a pipe that holds bytes or has ended.
  bool scriptReadyNow() override {
    if (::GetFileType(g_keyboard) != FILE_TYPE_PIPE) return true;
    DWORD available = 0;
    return !::PeekNamedPipe(g_keyboard, nullptr, 0, nullptr, &available, nullptr) || available > 0;
  }

  // --- The wait for a larger window: the console's calls ---
  WindowSize size() override { return windowSize(); }
  void showNotice(const std::vector<std::string>& lines, WindowSize size) override { showSmallWindowNotice(lines, size); }
  void noticeOver(bool) override { lastSize_ = windowSize(); }
  void waitKeepingKeys(int milliseconds) override {
    endIfInterrupted();
    if (interactive_) {
      if (::WaitForSingleObject(g_keyboard, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0) takeEvents();
    } else {
      ::Sleep(static_cast<DWORD>(milliseconds));
    }
  }

  // Waits up to the time for keys, looking at the window's size meanwhile.
  void fillKeys(DWORD milliseconds) {
    const long start = millisecondsNow();
    while (keys_.empty()) {
      endIfInterrupted();
      lookAfterWindow();
      const DWORD waited = static_cast<DWORD>(millisecondsNow() - start);
      if (milliseconds != INFINITE && waited >= milliseconds) return;
      DWORD wait = kWindowLookMilliseconds;
      if (milliseconds != INFINITE && milliseconds - waited < wait) wait = static_cast<DWORD>(milliseconds - waited);
      const DWORD ready = ::WaitForSingleObject(g_keyboard, wait);
      if (ready == WAIT_OBJECT_0) {
        takeEvents();
      } else if (ready != WAIT_TIMEOUT) {
        endOfInput();
      }
    }
  }

  // What the console has: keys for the queue, and size changes.
  void takeEvents() {
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!::ReadConsoleInputW(g_keyboard, records, 64, &count)) endOfInput();
    for (DWORD k = 0; k < count; ++k) {
      if (records[k].EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& key = records[k].Event.KeyEvent;
        std::vector<int> keys;
        mapper_.map({key.bKeyDown != FALSE, key.wRepeatCount, key.wVirtualKeyCode,
                     static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState},
                    keys);
        keys_.insert(keys_.end(), keys.begin(), keys.end());
      } else if (records[k].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        lastSize_ = WindowSize{-1, -1};  // looked at again before the next wait
      }
    }
  }

  // A window whose size has changed may have lost what the program drew:
  // the notice while it is too small, then the grid again.
  void lookAfterWindow() {
    if (!g_screenIsConsole || terminal_ == nullptr) return;
    const WindowSize size = windowSize();
    if (size == lastSize_) return;
    lastSize_ = size;
    platform::redrawWhenLargeEnough(*this, g_ending.programName(), kWindowLookMilliseconds, *terminal_);
  }

  // Script bytes, waiting up to the time (-1: without limit).
  Read readMore(std::string& bytes, int milliseconds) override {
    lookAfterWindow();
    // A pipe is looked at until it has bytes, so that Ctrl-C is taken
    // meanwhile; a file is always ready.
    if (::GetFileType(g_keyboard) == FILE_TYPE_PIPE) {
      const long start = millisecondsNow();
      for (;;) {
        endIfInterrupted();
        DWORD available = 0;
        if (!::PeekNamedPipe(g_keyboard, nullptr, 0, nullptr, &available, nullptr)) break;  // ended: ReadFile says so
        if (available > 0) break;
        if (milliseconds >= 0 && millisecondsNow() - start >= milliseconds) return Read::kNothingYet;
        // Read without waiting for its output (inputWaiting): what is
        // gathered goes out before a read that waits after all.
        if (terminal_) terminal_->flush();
        ::Sleep(10);
      }
    }
    for (;;) {
      char buffer[4096];
      DWORD n = 0;
      if (!::ReadFile(g_keyboard, buffer, sizeof buffer, &n, nullptr) || n == 0) {
        const std::string rest = encoding_.finish();
        if (rest.empty()) return Read::kEnded;
        bytes.append(rest);
        return Read::kSome;
      }
      // A UTF-16 script as UTF-8; its start held until its mark is known.
      const std::string text = encoding_.take(std::string_view(buffer, n));
      if (text.empty()) continue;
      bytes.append(text);
      return Read::kSome;
    }
  }

  ScriptEncoding encoding_;
  std::deque<int> keys_;  // console keys not yet taken
  WindowsKeyMapper mapper_;
  WindowSize lastSize_;
  Terminal* terminal_ = nullptr;
};

// Standard output that is not a console gets the bytes it is sent (the
// plain screen's lines); one that can no longer be written ends the program.
[[noreturn]] void screenLost(DWORD error) {
  g_ending.screenLost(" (error " + std::to_string(static_cast<unsigned long>(error)) + ")");
}

// The console drawn from the Terminal's model, the text grid or the
// graphics screen, whole at every flush, in the same console buffer, since
// a second buffer is not always repainted when the program goes back. A
// standard output that is not a console gets the plain lines.
class WindowsScreen : public ScreenDevice {
 public:
  Rendering rendering() const override { return g_screenIsConsole ? Rendering::kCells : Rendering::kPlain; }

  void send(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
      if (!::WriteFile(g_screen, bytes.data(), piece, &written, nullptr) || written == 0) screenLost(::GetLastError());
      bytes.remove_prefix(written);
    }
    endIfInterrupted();
  }

  void present(const ScreenGrid& text, const GraphicsScreen* graphics) override {
    {
      ConsoleLock lock;
      if (!g_taken) return;
      if (graphics) {
        graphicsCells(*graphics, cells_);
        toCharInfo(cells_, drawn_);
        drawCells(drawn_, 0, 0, false);
      } else {
        textCells(text, cells_, joinMark);
        toCharInfo(cells_, drawn_);
        drawCells(drawn_, text.row(), std::min(text.column(), kScreenColumns - 1), true);
      }
    }
    endIfInterrupted();
  }

 private:
  ConsoleCells cells_;
  std::vector<CHAR_INFO> drawn_;
};

}  // namespace

struct ConsoleSession::Parts {
  WindowsKeys keys;
  WindowsScreen screen;
  Terminal terminal{keys, screen};
};

ConsoleSession::ConsoleSession(const char* programName) {
  ::InitializeCriticalSection(&g_consoleLock);
  g_keyboard = ::GetStdHandle(STD_INPUT_HANDLE);
  g_screen = ::GetStdHandle(STD_OUTPUT_HANDLE);
  growOwnConsoleWindow(g_screen);
  g_keyboardIsConsole = ::GetConsoleMode(g_keyboard, &g_savedKeyboardMode) != 0;
  g_screenIsConsole = ::GetConsoleMode(g_screen, &g_savedScreenMode) != 0 &&
                      ::GetConsoleScreenBufferInfo(g_screen, &g_savedBuffer) != 0;
  if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll"))
    g_onWine = ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  if (g_screenIsConsole) {
    ::GetConsoleCursorInfo(g_screen, &g_savedCursor);
    g_savedWindow = g_savedBuffer.srWindow;
    copyCells(g_savedCells, g_savedWindow, false);
  }
  if (g_screenIsConsole) {
    // The window is titled with the program's name (TARVO, BELKO), not the
    // path it was started by.
    g_titleSaved = ::GetConsoleTitleW(g_savedTitle, static_cast<DWORD>(std::size(g_savedTitle))) > 0;
    std::wstring title;
    for (const char* c = programName; *c; ++c)
      title += static_cast<wchar_t>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    ::SetConsoleTitleW(title.c_str());
  }
  installHandlers();
  g_ending.open(programName);
  take();
  parts_ = std::make_unique<Parts>();
  parts_->keys.waitForLargeEnoughWindow();
  parts_->keys.setTerminal(&parts_->terminal);
  g_ending.setTerminal(&parts_->terminal);
}

ConsoleSession::~ConsoleSession() {
  leaveSession();
  g_ending.setTerminal(nullptr);
}

Terminal& ConsoleSession::terminal() { return parts_->terminal; }

}  // namespace platform
