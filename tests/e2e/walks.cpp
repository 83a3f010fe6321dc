/*
 * Drives the two programs through a tmux session to fixed points in their dialogues, and reads
 * /proc and `stty` to tell what goes on there. The longer walks begin with the shorter ones, so
 * each needs a freshly started session. A step that fails ends its walk at once and hands its
 * message up, and the caller must check it before sending more keys. The process lookups each take
 * a new snapshot of /proc: the pid from programPid leads printCommandGroup to a group, whose
 * running members runningInGroup counts.
 */
#include "tests/e2e/walks.h"

#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

::testing::AssertionResult shown(TmuxSession& session, const std::string& text) {
  // Looks for the text in any row, where rowReads needs a fixed one, and allows twice the default
  // time of waitForText.
  if (session.waitForText(text, std::chrono::seconds(20))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << text << "] was never shown; the screen:\n" << session.screenText();
}

// Splits the time because nanosleep refuses a nanosecond part of a full second or more: 1500
// becomes 1 s and 500000000 ns. A signal can cut the wait short.
void pause(int milliseconds) {
  struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  ::nanosleep(&wait, nullptr);
}

}  // namespace

::testing::AssertionResult tarvoToOperatorPrompt(TmuxSession& tarvo) {
  if (auto result = shown(tarvo, "Enter any key to continue"); !result) return result;
  tarvo.type(" ");
  if (auto result = rowReads(tarvo, 0, blanks(32) + "TARVO ver. 2.0"); !result) return result;
  tarvo.type(" ");
  return rowReads(tarvo, 4, "     Enter operators name  :");
}

::testing::AssertionResult tarvoToDecrementPrompt(TmuxSession& tarvo) {
  if (auto result = tarvoToOperatorPrompt(tarvo); !result) return result;
  // Operator and well get names; location, county and state are left empty. An empty operator
  // would end the program instead.
  for (const char* line : {"Acme Gas Co", "Smith #1", "", "", ""}) typeLine(tarvo, line);
  if (auto result = rowReads(tarvo, 9, blanks(25) + "2-Tubing pressure"); !result) return result;
  tarvo.type("1");
  // Stops after the gravity of the third point, so that callers choose the decrement and the
  // abandonment pressure themselves.
  for (const char* line : {"5000", "200", "14.65", "3", "3000", "70", "0", "0.7", "2500", "70", "1000000", "0.7", "2000",
                           "70", "2000000", "0.7"})
    typeLine(tarvo, line);
  return rowReads(tarvo, 8, "Enter P/Z projection decrements (psi)        :");
}

::testing::AssertionResult tarvoToGraphQuestion(TmuxSession& tarvo) {
  if (auto result = tarvoToDecrementPrompt(tarvo); !result) return result;
  typeLine(tarvo, "500");
  typeLine(tarvo, "100");
  if (auto result = rowReads(tarvo, 16, "Enter any key to continue"); !result) return result;
  tarvo.type("k");
  if (auto result = shown(tarvo, "Cumulative mcf at  115 psia"); !result) return result;
  tarvo.type("k");
  return rowReads(tarvo, 10, blanks(25) + "Do you want a graph (y/n) ?");
}

::testing::AssertionResult tarvoIntoMillionRowProjection(TmuxSession& tarvo) {
  if (auto result = tarvoToDecrementPrompt(tarvo); !result) return result;
  typeLine(tarvo, "0.001");
  typeLine(tarvo, "100");
  if (auto result = rowReads(tarvo, 16, "Enter any key to continue"); !result) return result;
  tarvo.type("k");
  // Returns as soon as a row of the table is visible, without waiting for the table to end.
  return shown(tarvo, "          Cum. mcf =");
}

::testing::AssertionResult belkoToMainMenu(TmuxSession& belko) {
  if (auto result = rowReads(belko, 12, "    Enter Any key"); !result) return result;
  belko.type("a");
  if (auto result = rowReads(belko, 18, "    Enter Any key"); !result) return result;
  belko.type("a");
  for (const char* answer : {"ACME", "W1", "AUG", "89", "18.5", "0", "0.05", "1200", "0", "0.875", "1", "0.1", "3",
                             "1000", "800", "640"})
    typeLine(belko, answer);
  return rowReads(belko, 16, "Select");
}

::testing::AssertionResult belkoToPrintQuestion(TmuxSession& belko) {
  if (auto result = belkoToMainMenu(belko); !result) return result;
  typeLine(belko, "1");
  typeLine(belko, "3");
  return rowReads(belko, 22, "Is a print out desired (Y/N)");
}

// With the error code, a /proc that cannot be opened gives an empty table instead of an exception.
// The entries are read one after another, so processes may start or end meanwhile.
std::vector<ProcessEntry> processTable() {
  std::vector<ProcessEntry> table;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are no process have no such line, and a process may have ended since
    // it was listed; both are skipped.
    if (!std::getline(stat, line)) continue;
    // pid (name) state parent group ...; the name may hold blanks and brackets.
    const size_t open = line.find('(');
    // The last bracket ends the name, since the name may hold brackets itself: "12 (a) b) S 1 12"
    // gives the name "a) b" and leaves " S 1 12" for the fields.
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    ProcessEntry process;
    process.pid = static_cast<pid_t>(std::atol(line.c_str()));
    process.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 1));
    long parent = 0, group = 0;
    if (!(fields >> process.state >> parent >> group)) continue;
    process.parent = static_cast<pid_t>(parent);
    process.group = static_cast<pid_t>(group);
    table.push_back(process);
  }
  return table;
}

// The program must be a direct child of the pane's shell. The result is also 0 before the shell
// has started it, so wait for its first screen before asking.
pid_t programPid(TmuxSession& session) {
  const pid_t shell = session.panePid();
  for (const ProcessEntry& process : processTable())
    if (process.parent == shell && process.state != 'Z') return process.pid;
  return 0;
}

// Looks every 20 ms, at once the first time; the limit counts only the pauses, so the scans come
// on top.
pid_t printCommandGroup(pid_t program, const std::string& name, int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 20) {
    const std::vector<ProcessEntry> table = processTable();
    for (const ProcessEntry& child : table) {
      // A child in the group led by the program itself is not a print command with a group of its
      // own.
      if (child.parent != program || child.group == program) continue;
      // The named process need not be the child itself: it may be started by a shell that is, as
      // long as it shares the group. Both loops use one snapshot, so parents and groups belong
      // together.
      for (const ProcessEntry& member : table)
        if (member.group == child.group && member.name == name && member.state != 'Z') return child.group;
    }
    pause(20);
  }
  return 0;
}

// Gives 0 for a group that has ended and equally for one that never existed.
int runningInGroup(pid_t group) {
  int running = 0;
  for (const ProcessEntry& process : processTable())
    if (process.group == group && process.state != 'Z') ++running;
  return running;
}

std::string paneTerminalModes(TmuxSession& session) {
  const std::string tty = session.paneFormat("#{pane_tty}");
  std::string modes;
  // Naming the device with -F lets the modes be read from outside while the program holds the
  // terminal. Error text is kept with the output, so it shows in a failed test; if the command
  // cannot be started the result is empty.
  if (FILE* stty = ::popen(("stty -a -F " + quoted(tty) + " 2>&1").c_str(), "r")) {
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stty)) > 0) modes.append(chunk, n);
    ::pclose(stty);
  }
  return modes;
}

// The blanks around -echo matter, as `stty` also lists settings such as -echok and -echonl. Empty
// text counts as not raw.
bool rawModes(const std::string& stty) {
  return stty.find("-icanon") != std::string::npos && stty.find(" -echo ") != std::string::npos;
}

// The program must have ended first. Each mode is checked both for its presence and for the
// absence of its negated form.
void expectTerminalGivenBack(TmuxSession& session) {
  const std::string stty = session.terminalModesAfterExit();
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find(" -echo "), std::string::npos) << stty;
  // Region 0-24 is the whole of a 25-row window, so the session must have its default height here.
  // Asking for all in one format shows every value together on failure.
  EXPECT_EQ(session.paneFormat("cursor shown=#{cursor_flag} line wrap=#{wrap_flag} scroll region=#{scroll_region_upper}-"
                               "#{scroll_region_lower} alternate screen=#{alternate_on}"),
            "cursor shown=1 line wrap=1 scroll region=0-24 alternate screen=0");
}

}  // namespace e2e
