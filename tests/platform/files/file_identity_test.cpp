/*
 * Checks sameFile(), which tells whether two paths lead to one file, and fileOrNothing(), which
 * tells whether a path holds an ordinary file or nothing yet. Each test builds its files in a new
 * Folder, whose call operator turns a short name into a full path and whose destructor removes
 * everything. Paths to files not yet there are compared too, by their folder and name.
 */
#include "platform/files/file_identity.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, under the system's temporary folder: a name
// no other test process is using (made new, never one that was there).
class Folder {
 public:
  Folder() {
    std::random_device seed;
    // The standard lets random_device repeat its numbers from run to run, so the clock is mixed
    // in.
    std::mt19937_64 names(seed() ^ static_cast<std::uint64_t>(
                                       std::chrono::steady_clock::now().time_since_epoch().count()));
    // create_directory() gives false when the folder is already there, and another name is then
    // tried.
    do {
      path_ = fs::temp_directory_path() / ("file-identity-test-" + std::to_string(names()));
    } while (!fs::create_directory(path_));
    fs::create_directories(path_ / "sub");
  }
  ~Folder() {
    // With an error code remove_all() does not throw, which in a destructor would end the program.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  std::string operator()(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(FileIdentity, TheSameFileByAnyNameAndDifferentFilesApart) {
  const Folder in;
  std::ofstream(in("there")) << "x";
  std::ofstream(in("other")) << "x";
  std::ofstream(in("sub/there")) << "x";
  // A hard link is a second name of the same file, so comparing the paths' text could not find
  // them equal.
  fs::create_hard_link(in("there"), in("hard"));
  struct Case {
    std::string first;
    std::string second;
    bool same;
  };
  const std::vector<Case> cases = {
      {in("there"), in("there"), true},
      {in("there"), in("sub/../there"), true},
      {in("there"), in("./there"), true},
      {in("there"), in("hard"), true},
      {in("there"), in("other"), false},
      {in("there"), in("sub/there"), false},
      // Not there yet: the folder and the name.
      {in("new"), in("sub/../new"), true},
      {in("new"), in("sub/new"), false},
      {in("new"), in("new2"), false},
      {in("there"), in("new"), false},
      {in("no/such/new"), in("no/such/../such/new"), true},
#ifdef _WIN32
      {in("there"), in("THERE"), true},
      {in("new"), in("NEW"), true},
#endif
  };
  // Both orders are tried, since the answer must not depend on which path comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sameFile(c.first, c.second), c.same) << c.first << " and " << c.second;
    EXPECT_EQ(platform::sameFile(c.second, c.first), c.same) << c.second << " and " << c.first;
  }
  // The current folder's spelling of a path.
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process; it is put back before the Folder that holds
  // it is removed.
  fs::current_path(in("sub"));
  EXPECT_TRUE(platform::sameFile("there", in("sub/there")));
  EXPECT_TRUE(platform::sameFile("new", in("sub/new")));
  EXPECT_TRUE(platform::sameFile("../there", in("hard")));
  fs::current_path(before);
}

#ifndef _WIN32
TEST(FileIdentity, SymbolicLinksAreFollowedEvenToNothing) {
  const Folder in;
  std::ofstream(in("there")) << "x";
  fs::create_symlink("there", in("link"));
  // The target is not there, so the link counts as the place it points to: the same as "new",
  // though neither exists as a file.
  fs::create_symlink("new", in("dangling"));
  fs::create_directory_symlink("sub", in("sublink"));
  EXPECT_TRUE(platform::sameFile(in("link"), in("there")));
  EXPECT_TRUE(platform::sameFile(in("dangling"), in("new")));
  EXPECT_TRUE(platform::sameFile(in("sublink/new"), in("sub/new")));
  EXPECT_FALSE(platform::sameFile(in("dangling"), in("there")));
}

TEST(FileIdentity, OnlyFilesAndNothingCanBeSpoilt) {
  const Folder in;
  std::ofstream(in("there")) << "x";
  EXPECT_TRUE(platform::fileOrNothing(in("there")));
  EXPECT_TRUE(platform::fileOrNothing(in("new")));
  // A device and a folder are neither an ordinary file nor nothing, so both give false.
  EXPECT_FALSE(platform::fileOrNothing("/dev/null"));
  EXPECT_FALSE(platform::fileOrNothing(in("sub")));
}
#endif

}  // namespace
