#include "platform/system/child_process_posix.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::ChildProcess;

// What the child wrote on its error output until it closed it.
std::string errorOutput(ChildProcess& child) {
  std::string said;
  char bytes[512];
  for (;;) {
    struct pollfd watch = {child.errors(), POLLIN, 0};
    if (::poll(&watch, 1, 10000) <= 0) break;
    const ssize_t n = ::read(child.errors(), bytes, sizeof bytes);
    if (n <= 0) break;
    said.append(bytes, static_cast<size_t>(n));
  }
  return said;
}

// The time since the system started, in the clock ticks /proc counts a
// process's start in.
long long ticksNow() {
  std::ifstream uptime("/proc/uptime");
  double seconds = 0;
  uptime >> seconds;
  return static_cast<long long>(seconds * static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

// The processes of the group that still run (not the ones that have ended
// and wait to be reaped by whoever inherited them), from /proc; only those
// started by the tick given, since a busy machine (its numbers wrapping at
// pid_max) may soon give the group's number to another test's new group.
int runningInGroup(pid_t group, long long startedBy) {
  int running = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid pgrp ... starttime (the 22nd); the name may hold
    // blanks and brackets.
    const size_t afterName = line.rfind(')');
    if (afterName == std::string::npos) continue;
    std::istringstream fields(line.substr(afterName + 1));
    char state = 0;
    long parent = 0, processGroup = 0;
    if (!(fields >> state >> parent >> processGroup) || processGroup != group || state == 'Z') continue;
    std::string skipped;
    for (int field = 6; field <= 21; ++field) fields >> skipped;
    long long started = 0;
    if (fields >> started && started <= startedBy) ++running;
  }
  return running;
}

// True once no process of the group runs, within about the time.
bool groupGone(pid_t group, int milliseconds) {
  const long long now = ticksNow() + 1;
  for (int waited = 0; waited <= milliseconds; waited += 10) {
    if (runningInGroup(group, now) == 0) return true;
    struct timespec pause = {0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

// The process group the child runs in: the shell's own, whose number it
// tells.
pid_t groupOf(ChildProcess& child) {
  const pid_t shell = static_cast<pid_t>(std::stol(errorOutput(child)));
  EXPECT_EQ(::getpgid(shell), shell);
  return shell;
}

TEST(ChildProcess, RunsTheCommandWithItsInputAndGathersItsErrorOutput) {
  ChildProcess child;
  ASSERT_TRUE(child.start(ChildProcess::Kind::kShellCommand, "tr a-z A-Z >&2; echo out").ok()) << "it could not start";
  const std::string text = "report\n";
  ASSERT_EQ(::write(child.input(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  child.closeInput();
  EXPECT_EQ(errorOutput(child), "REPORT\n") << "standard output goes nowhere";
  int status = -1;
  EXPECT_TRUE(child.reap(10000, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ChildProcess, RunsInAGroupOfItsOwnThatTheEndingPathEnds) {
  ChildProcess child;
  // The shell's group and a grandchild in it that would outlive the shell.
  ASSERT_TRUE(child.start(ChildProcess::Kind::kShellCommand,
                          "echo $$ >&2; exec 2>&-; sleep 30 & sleep 30; wait").ok()) << "it could not start";
  const pid_t group = groupOf(child);
  EXPECT_NE(group, ::getpgrp());
  EXPECT_FALSE(groupGone(group, 0));
  platform::endRunningChildGroups();
  int status = 0;
  EXPECT_TRUE(child.reap(10000, status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(groupGone(group, 10000)) << "the sleep started in the background is ended too";
  // Once reaped it is no longer one the ending path knows.
  platform::endRunningChildGroups();
}

TEST(ChildProcess, OneThatDoesNotEndInTimeIsKilledWithItsGroup) {
  ChildProcess child;
  ASSERT_TRUE(child.start(ChildProcess::Kind::kShellCommand,
                          "trap '' TERM; echo $$ >&2; exec 2>&-; sleep 30").ok()) << "it could not start";
  const pid_t group = groupOf(child);
  child.signalGroup(SIGTERM);  // the shell ignores it; its sleep does not
  int status = 0;
  EXPECT_FALSE(child.reap(300, status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(groupGone(group, 10000));
}

TEST(ChildProcess, DroppedWhileRunningItsGroupIsEnded) {
  pid_t group = 0;
  {
    ChildProcess child;
      ASSERT_TRUE(child.start(ChildProcess::Kind::kShellCommand, "echo $$ >&2; exec 2>&-; sleep 30").ok()) << "it could not start";
    group = groupOf(child);
  }
  EXPECT_TRUE(groupGone(group, 10000));
}

TEST(ChildProcess, AProgramThatCannotBeRunIsTold) {
  ChildProcess child;
  const platform::Status started = child.start(ChildProcess::Kind::kProgram, "no-such-program-anywhere");
  ASSERT_TRUE(started) << started.reason();
  EXPECT_EQ(child.execError(), ENOENT);
  EXPECT_EQ(child.input(), -1);
  int status = 0;
  EXPECT_TRUE(child.reap(10000, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

TEST(ChildProcess, GetsTheSignalsAsTheSystemHasThemNotAsTheProgramDoes) {
  struct sigaction ignore = {}, savedPipe = {}, savedUsr1 = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &savedPipe);
  struct sigaction caught = {};
  caught.sa_handler = [](int) {};
  ::sigaction(SIGUSR1, &caught, &savedUsr1);
  ChildProcess child;
  const platform::Status started = child.start(ChildProcess::Kind::kShellCommand, "grep '^SigIgn' /proc/$$/status >&2");
  ASSERT_TRUE(started) << started.reason();
  const std::string said = errorOutput(child);
  int status = 0;
  child.reap(10000, status);
  ::sigaction(SIGPIPE, &savedPipe, nullptr);
  ::sigaction(SIGUSR1, &savedUsr1, nullptr);
  ASSERT_EQ(said.rfind("SigIgn:", 0), 0u) << said;
  const unsigned long ignored = std::stoul(said.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1UL << (SIGPIPE - 1)), 0UL) << said;
}

}  // namespace
