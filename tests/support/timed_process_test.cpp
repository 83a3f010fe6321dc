/*
 * Runs small system programs to check the redirected streams, the exit status, the kill at the
 * time limit and a failed start, then checks that a temporary folder goes with its files.
 */
#include "tests/support/timed_process.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

using testing_support::TimedProcess;

TEST(TimedProcess, RunsWithItsInputFromAFileAndItsOutputAndErrorsToFiles) {
  const testing_support::TempFolder folder("timed-process-test");
  std::ofstream(folder.file("in"), std::ios::binary) << "typed\n";
  TimedProcess process;
  // Output and errors get different words, so streams that were swapped or merged would show.
  ASSERT_TRUE(process.start({"/bin/sh", "-c", "read line; echo \"got $line\"; echo said >&2; exit 3"},
                            {folder.file("in"), folder.file("out"), folder.file("err")}, std::chrono::seconds(20)));
  process.wait();
  EXPECT_FALSE(process.timedOut());
  ASSERT_TRUE(WIFEXITED(process.status()));
  EXPECT_EQ(WEXITSTATUS(process.status()), 3);
  EXPECT_EQ(testing_support::readAll(folder.file("out")), "got typed\n");
  EXPECT_EQ(testing_support::readAll(folder.file("err")), "said\n");
}

TEST(TimedProcess, OnePastItsTimeIsKilledAndSaidToHaveTimedOut) {
  const testing_support::TempFolder folder("timed-process-test");
  TimedProcess process;
  // The sleep of 30 s far outlasts the limit of 100 ms, and the bound of 10 s below tells a kill
  // from a sleep that ran its course.
  ASSERT_TRUE(process.start({"/bin/sleep", "30"}, {"/dev/null", folder.file("out"), folder.file("err")},
                            std::chrono::milliseconds(100)));
  const auto started = std::chrono::steady_clock::now();
  process.wait();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_TRUE(process.timedOut());
  EXPECT_TRUE(WIFSIGNALED(process.status()) && WTERMSIG(process.status()) == SIGKILL);
}

TEST(TimedProcess, AProgramThatIsNotThereIsNotStarted) {
  TimedProcess process;
  // A failed spawn leaves the pid at -1, which makes finished() true at once, so a wait would not
  // loop for ever.
  EXPECT_FALSE(process.start({"/nonexistent/program"}, {"/dev/null", "/dev/null", "/dev/null"}, std::chrono::seconds(1)));
  EXPECT_FALSE(process.started());
  EXPECT_TRUE(process.finished());
}

TEST(TempFolder, IsGoneWithAllInItWhenTheTestEnds) {
  std::string path;
  {
    // The inner block destroys the folder before the last checks; its path is copied out because
    // path() refers to a member that goes with it.
    const testing_support::TempFolder folder("temp-folder-test");
    path = folder.path();
    ASSERT_EQ(path.rfind("/tmp/temp-folder-test-", 0), 0u) << path;
    std::ofstream(folder.file("a"), std::ios::binary) << "bytes";
    EXPECT_EQ(testing_support::readAll(folder.file("a")), std::string("bytes"));
  }
  // An empty result would also come from an unreadable file, so the next check looks for the
  // folder itself.
  EXPECT_EQ(testing_support::readAll(path + "/a"), "");
  EXPECT_FALSE(std::filesystem::exists(path)) << path << " is still there";
}

}  // namespace
