#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

// One program running in its own tmux server (a private socket), in a window
// of the given size with no status line, so the pane is the whole window.
// The program runs under a shell that, once it has ended, keeps its exit
// status and the terminal's modes (`stty -a`) and leaves its last screen as
// it was.
//
// The server's socket lives in the session's own temporary folder. Ending
// the session, however the test ends, ends the server and removes the
// folder, socket and all; a check after the last test of the process fails
// if anything of any session is left.
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& command, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Literal text, typed key by key.
  void type(const std::string& text);
  // tmux key names: "Enter", "Escape", "Left", "C-c", "F5", ...
  void press(const std::string& keyName);
  void resize(int columns, int rows);

  // The screen, one string per row, trailing blanks removed.
  std::vector<std::string> screen();
  std::string screenText();  // the rows joined by "\n", for failure messages
  // The process tmux started for the command.
  int panePid();
  int cursorRow();
  int cursorColumn();

  // Waits (up to the time) until the screen satisfies the test; false if it
  // never did.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& test,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until some row contains the text.
  bool waitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until the program has ended; its exit status, or -1 if it did not end in time.
  int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // After the program has ended: what `stty -a` said on its terminal.
  std::string terminalModesAfterExit();
  // A tmux format of the pane ("#{cursor_flag}", "#{alternate_on}", ...).
  std::string paneFormat(const std::string& format);

  const std::string& socketPath() const { return socket_; }
  int serverPid() const { return serverPid_; }

 private:
  std::string tmux(const std::string& arguments);
  std::string socket_;
  std::string folder_;
  int serverPid_ = 0;
};

// True while the process runs and has not ended (a zombie counts as ended).
bool processAlive(int pid);

// Waits until row r reads exactly the text (trailing blanks aside, as tmux
// shows no trailing blanks); on failure the message shows the whole screen.
::testing::AssertionResult rowReads(TmuxSession& session, int r, const std::string& text);

// The text, then Enter.
void typeLine(TmuxSession& session, const std::string& text);

inline std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Runs a command under the shell with the text as its standard input.
struct ScriptRun {
  int status = -1;
  std::string output;
  std::string errors;
};
ScriptRun runWithInput(const std::string& command, const std::string& input);

// Single quotes for the shell.
std::string quoted(const std::string& text);

std::string temporaryFolder();
std::string readFile(const std::string& path);

// A temporary folder that goes, with all in it, when the test ends however
// it ends.
struct ScratchFolder {
  ScratchFolder() : path(temporaryFolder()) {}
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string path;
};

}  // namespace e2e
