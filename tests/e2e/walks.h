#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

// Ways through the two programs' dialogues to the places where the tests of
// faults, signals and job control act, and what they look at there.
namespace e2e {

// TARVO: the start screens passed, at the operator prompt.
::testing::AssertionResult tarvoToOperatorPrompt(TmuxSession& tarvo);
// TARVO: three readings at the formation, at the decrement prompt.
::testing::AssertionResult tarvoToDecrementPrompt(TmuxSession& tarvo);
// TARVO: a pass of those readings (decrement 500, abandonment 100), at the
// graph question.
::testing::AssertionResult tarvoToGraphQuestion(TmuxSession& tarvo);
// TARVO: a step of 0.001 psi, a million rows, the table begun.
::testing::AssertionResult tarvoIntoMillionRowProjection(TmuxSession& tarvo);
// BELKO: August 89, three months, at the main menu.
::testing::AssertionResult belkoToMainMenu(TmuxSession& belko);
// BELKO: a projection of three months shown, at the print question.
::testing::AssertionResult belkoToPrintQuestion(TmuxSession& belko);

// One process as /proc tells it.
struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  char state = 0;  // 'Z' once ended and not yet reaped
  std::string name;
};
std::vector<ProcessEntry> processTable();
// The program tmux runs: the child of the shell of the pane; 0 if none.
pid_t programPid(TmuxSession& session);
// The process group of a print command the process started, once it has a
// process of the name running in it (within the time); 0 if none did.
pid_t printCommandGroup(pid_t program, const std::string& name, int milliseconds = 10000);
// The processes of the group that still run (the ended ones aside).
int runningInGroup(pid_t group);

// What `stty -a` says now of the pane's terminal.
std::string paneTerminalModes(TmuxSession& session);
// True when the modes are the program's: single keys without echo.
bool rawModes(const std::string& stty);

// The terminal as the shell had it: line modes and echo, the cursor shown,
// lines wrapped, the whole window scrolling, the normal screen.
void expectTerminalGivenBack(TmuxSession& session);

}  // namespace e2e
