/*
 * Checks how a file's contents are replaced: new text goes into a scratch file in the target's
 * folder, and commit() puts it in the target's place. The tests compare contents() and
 * Folder::names() afterwards, so that a changed target and a leftover scratch file both show. They
 * cover scratch names already in use, permissions, links, work given up, failed replacement,
 * failed writes and the clearing of old scratch files. The umask and the file-size limit belong to
 * a whole process, so the one is put back and the other is set in a child.
 */
#include "platform/files/replacing_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/scratch_file.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, under the system's temporary folder.
class Folder {
 public:
  Folder() {
    std::string name = (fs::temp_directory_path() / "replacing-file-test-XXXXXX").string();
    // mkdtemp() writes the made name over the X's in place, so it needs a string it can change.
    path_ = ::mkdtemp(name.data());
  }
  ~Folder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  std::string operator()(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

  // The names in the folder, sorted, joined by blanks.
  std::string names() const {
    // A directory is listed in no fixed order; sorting lets the tests compare with one fixed text.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::string text;
    for (const std::string& name : found) text += (text.empty() ? "" : " ") + name;
    return text;
  }

 private:
  fs::path path_;
};

// A missing file reads as an empty text, the same as an empty file.
std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the next line runs. An existing file is emptied first.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Last changed a minute ago, as a file left by a run long gone.
void age(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

// The one scratch file in the folder for the file of that name.
std::string scratchIn(const Folder& folder, const std::string& of) {
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // The dot after the name keeps "w.csv" from matching the scratch file of a longer name such as
    // "w.csv2".
    if (platform::isScratchName(name) && name.starts_with(of + ".")) return entry.path().string();
  }
  return {};
}

TEST(ReplacingFile, ScratchNamesAreKnownByTheirShapeAlone) {
  struct Case {
    const char* name;
    bool scratch;
  };
  // The shape is a name, a dot, eight lowercase hex digits and the fixed ending. The false cases
  // each break one part: capitals, seven or nine digits, an underscore for the dot, a shorter
  // ending, something after it, or no name in front.
  for (const Case& c : {Case{"w.csv.1a2b3c4d.tarvo-belko.tmp", true}, Case{"trial.00000000.tarvo-belko.tmp", true},
                        Case{"Smith #1-pass-1.svg.ffffffff.tarvo-belko.tmp", true},
                        Case{"w.csv.1A2B3C4D.tarvo-belko.tmp", false}, Case{"w.csv.1a2b3c4.tarvo-belko.tmp", false},
                        Case{"w.csv.1a2b3c4d5.tarvo-belko.tmp", false}, Case{"w.csv_1a2b3c4d.tarvo-belko.tmp", false},
                        Case{"w.csv.1a2b3c4d.tmp", false}, Case{"w.csv.1a2b3c4d.tarvo-belko.tmp.bak", false},
                        Case{"1a2b3c4d.tarvo-belko.tmp", false}, Case{"w.csv", false}}) {
    EXPECT_EQ(platform::isScratchName(c.name), c.scratch) << c.name;
  }
}

// Whatever is at a scratch name already, nothing is made or written there.
TEST(ReplacingFile, AScratchFileIsMadeNewNeverOverAFileOrThroughALink) {
  struct Case {
    const char* what;
    void (*plant)(const Folder&);
  };
  const Case cases[] = {
      {"a link to a file", [](const Folder& in) { fs::create_symlink(in("victim"), in("x")); }},
      {"a link to nothing", [](const Folder& in) { fs::create_symlink(in("nowhere"), in("x")); }},
      {"a file", [](const Folder& in) { fs::create_hard_link(in("victim"), in("x")); }},
      {"a FIFO", [](const Folder& in) { ASSERT_EQ(::mkfifo(in("x").c_str(), 0600), 0); }},
      {"a folder", [](const Folder& in) { fs::create_directory(in("x")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Folder in;
    write(in("victim"), "precious\n");
    c.plant(in);
    // Starts false, so a true afterwards shows that make() itself reported the name as in use.
    bool taken = false;
    const auto made = platform::ScratchFile::make(in("x"), taken);
    EXPECT_FALSE(made.ok());
    EXPECT_TRUE(taken);
    // The victim is what the link and the hard link lead to, so writing through either would
    // change this text.
    EXPECT_EQ(contents(in("victim")), "precious\n");
    EXPECT_FALSE(fs::exists(in("nowhere")));
  }
}

TEST(ReplacingFile, TheScratchFileIsTheOwnersAloneAndTheOldPermissionsStay) {
  const Folder in;
  write(in("old.csv"), "old\n");
  fs::permissions(in("old.csv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A fixed umask makes the new file's expected permissions the same wherever the test runs: 0666
  // less 022 is 0644.
  const mode_t mask = ::umask(022);
  for (const char* name : {"old.csv", "new.csv"}) {
    SCOPED_TRACE(name);
    auto file = platform::ReplacingFile::open(in(name));
    ASSERT_TRUE(file.ok()) << file.reason();
    (*file)->stream() << "new\n";
    // The scratch file has to be looked at before commit(), which puts it in place under the
    // target's name.
    const std::string scratch = scratchIn(in, name);
    ASSERT_NE(scratch, "");
    // While being written it is 0600 for both names, though the finished files end as 0640 and
    // 0644.
    EXPECT_EQ(fs::status(scratch).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE((*file)->commit().ok());
    EXPECT_EQ(contents(in(name)), "new\n");
  }
  ::umask(mask);
  // The old file had 0640, which the umask of 022 would not give by itself, so it must have been
  // carried over from the replaced file.
  EXPECT_EQ(fs::status(in("old.csv")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status(in("new.csv")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(in.names(), "new.csv old.csv");
}

// A link the user named is followed; one at a name the program made (a
// chart's) is replaced itself.
TEST(ReplacingFile, ALinkNamedIsFollowedAndALinkAtAMadeNameIsReplaced) {
  const Folder in;
  write(in("victim"), "precious\n");
  fs::create_symlink("victim", in("named.csv"));
  auto named = platform::ReplacingFile::open(in("named.csv"));
  ASSERT_TRUE(named.ok()) << named.reason();
  (*named)->stream() << "tables\n";
  ASSERT_TRUE((*named)->commit().ok());
  EXPECT_TRUE(fs::is_symlink(in("named.csv")));
  EXPECT_EQ(contents(in("victim")), "tables\n");

  // The first half wrote through the link, so the victim gets its old text back before the second.
  write(in("victim"), "precious\n");
  fs::create_symlink("victim", in("chart.svg"));
  platform::WriteStage stage;
  ASSERT_TRUE(platform::replaceWhole(in("chart.svg"), "<svg/>\n", stage).ok());
  EXPECT_FALSE(fs::is_symlink(in("chart.svg")));
  EXPECT_EQ(contents(in("chart.svg")), "<svg/>\n");
  EXPECT_EQ(contents(in("victim")), "precious\n");
}

TEST(ReplacingFile, NothingPutInPlaceLeavesTheOldFileAndNoScratchFile) {
  const Folder in;
  write(in("w.csv"), "old\n");
  {
    // Leaving the block destroys the object without a commit, which must remove the scratch file
    // as discard() does.
    auto dropped = platform::ReplacingFile::open(in("w.csv"));
    ASSERT_TRUE(dropped.ok());
    (*dropped)->stream() << "half";
  }
  auto discarded = platform::ReplacingFile::open(in("w.csv"));
  ASSERT_TRUE(discarded.ok());
  EXPECT_EQ((*discarded)->bytesGiven(), 0u);
  (*discarded)->stream() << "new";
  EXPECT_EQ((*discarded)->bytesGiven(), 3u);
  (*discarded)->discard();
  // After discard() a commit reports success but puts nothing in place.
  EXPECT_TRUE((*discarded)->commit().ok());
  EXPECT_EQ(contents(in("w.csv")), "old\n");
  EXPECT_EQ(in.names(), "w.csv");
}

// A file that cannot be put in place (here a folder made in its place
// meanwhile; on Windows, a file another program holds open): the new
// contents are kept beside it under a name that says so.
TEST(ReplacingFile, WhatCannotBePutInPlaceIsKeptAsUnsaved) {
  const Folder in;
  // The second round finds the first unsaved name in use and must number its own instead of
  // overwriting it.
  for (const char* kept : {"w (unsaved).csv", "w (unsaved 2).csv"}) {
    SCOPED_TRACE(kept);
    auto file = platform::ReplacingFile::open(in("w.csv"));
    ASSERT_TRUE(file.ok());
    (*file)->stream() << "tables\n";
    // Made after open(), so the obstacle is met in commit(). The folder is not empty, and a file
    // cannot be renamed over it.
    fs::create_directories(in("w.csv/inside"));
    const platform::Status put = (*file)->commit();
    ASSERT_FALSE(put.ok());
    // Tells this case, where the new contents are complete, from a write that failed halfway.
    EXPECT_TRUE((*file)->wholeButNotInPlace());
    EXPECT_EQ(put.reason().rfind("could not be put in place: ", 0), 0u) << put.reason();
    EXPECT_NE(put.reason().find("; its new contents are kept in '" + in(kept) + "'"), std::string::npos)
        << put.reason();
    EXPECT_EQ(contents(in(kept)), "tables\n");
    // Clears the obstacle so that the next round opens the same target afresh.
    fs::remove_all(in("w.csv"));
  }
  EXPECT_EQ(in.names(), "w (unsaved 2).csv w (unsaved).csv");
}

TEST(ReplacingFile, LeftBehindScratchFilesAreRemovedOnlyWhenOldAndHeldByNoRun) {
  // Each entry but the first scratch file lacks something needed for removal: the fresh one is too
  // young, the two "mine" files lack the shape, and the others are a link, a folder and a file
  // still held.
  const Folder in;
  write(in("victim"), "precious\n");
  write(in("old.1a2b3c4d.tarvo-belko.tmp"), "x");
  age(in("old.1a2b3c4d.tarvo-belko.tmp"));
  write(in("fresh.1a2b3c4d.tarvo-belko.tmp"), "x");
  write(in("mine.csv"), "x");
  age(in("mine.csv"));
  write(in("mine.csv.1a2b3c4d.tmp"), "x");
  age(in("mine.csv.1a2b3c4d.tmp"));
  fs::create_symlink(in("victim"), in("link.1a2b3c4d.tarvo-belko.tmp"));
  fs::create_directory(in("folder.1a2b3c4d.tarvo-belko.tmp"));
  age(in("folder.1a2b3c4d.tarvo-belko.tmp"));
  // One being written by a run that goes on.
  auto held = platform::ReplacingFile::open(in("held.csv"));
  ASSERT_TRUE(held.ok());
  const std::string heldScratch = scratchIn(in, "held.csv");
  // Aged while it is open, so its age no longer protects it and being held must.
  age(heldScratch);

  // Comparing the whole list also shows that nothing else was reported as removed.
  EXPECT_EQ(platform::removeLeftBehindIn(in.path().string()),
            std::vector<std::string>{in("old.1a2b3c4d.tarvo-belko.tmp")});
  EXPECT_TRUE(fs::exists(heldScratch));
  EXPECT_EQ(contents(in("victim")), "precious\n");
  EXPECT_TRUE(fs::exists(in("fresh.1a2b3c4d.tarvo-belko.tmp")));
  EXPECT_TRUE(fs::exists(in("mine.csv.1a2b3c4d.tmp")));
  EXPECT_TRUE(fs::is_symlink(in("link.1a2b3c4d.tarvo-belko.tmp")));
  EXPECT_TRUE(fs::is_directory(in("folder.1a2b3c4d.tarvo-belko.tmp")));
  (*held)->discard();
  // discard() removes the scratch file at once, while the object still exists.
  EXPECT_FALSE(fs::exists(heldScratch));
}

// Under a file-size limit (in a child of the test's own): a write past it
// fails as on a full disk, the old file stays and no scratch file is left.
TEST(ReplacingFile, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  const Folder in;
  write(in("w.csv"), "old\n");
  write(in("chart.svg"), "old\n");
  // A lowered hard limit cannot be raised again without privilege, so it is set in a child and the
  // test program keeps its own.
  const pid_t child = ::fork();
  if (child == 0) {
    // A write past the limit raises SIGXFSZ, which by default ends the process, so this has to
    // come before the first such write.
    platform::failWritesPastSizeLimit();
    // Soft and hard limit are both 4096 bytes; the 100000 and the 5000 bytes written below each go
    // past it.
    const struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // A failed expectation in the child would not reach the parent's results, so the exit status
    // carries them: 1 for the first write, 2 for the second, 3 for both and 10 when the file did
    // not open.
    int faults = 0;
    auto file = platform::ReplacingFile::open(in("w.csv"));
    if (!file.ok()) ::_exit(10);
    (*file)->stream() << std::string(100000, 'x');
    const platform::Status put = (*file)->commit();
    if (put.ok() || put.reason() != "could not be written in full (File too large); the old file is kept") ++faults;
    platform::WriteStage stage;
    if (platform::replaceWhole(in("chart.svg"), std::string(5000, 'y'), stage).ok() ||
        stage != platform::WriteStage::Written)
      faults += 2;
    ::_exit(faults);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child ended by itself, so this is asserted before it
  // is read.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(contents(in("w.csv")), "old\n");
  EXPECT_EQ(contents(in("chart.svg")), "old\n");
  // The child left by _exit(), which runs no destructors, so the scratch files must have been
  // removed before that.
  EXPECT_EQ(in.names(), "chart.svg w.csv");
}

TEST(ReplacingFile, TheStartCheckTriesTheFolderWithAScratchFileAndLeavesNothing) {
  const Folder in;
  write(in("victim"), "precious\n");
  // A link is waiting at a name the check might use; it must be neither followed nor removed, as
  // the last two lines show.
  fs::create_symlink(in("victim"), in(".tarvo-belko-trial.tmp"));
  EXPECT_TRUE(platform::checkScratchFolder(in.path().string()).ok());
  EXPECT_FALSE(platform::checkScratchFolder(in("missing")).ok());
  EXPECT_EQ(contents(in("victim")), "precious\n");
  EXPECT_EQ(in.names(), ".tarvo-belko-trial.tmp victim");
}

}  // namespace
