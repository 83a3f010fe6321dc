/*
 * Checks session files as they lie on disk: which paths can be read, which files are known as
 * sessions by their first line, and what happens when a session goes on in a file an editor has
 * saved. Each test writes exact bytes into a temporary folder, calls the platform functions on the
 * path, and compares the result, the reason or the bytes left behind.
 */
#include "platform/files/session_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

using SessionRead = platform::Result<platform::SessionScript>;

const std::string kHeader = "# tarvo session file, format 1, tarvo 1.0.0, saved 2026-12-23 10:00 UTC\n";

using testing_support::readAll;
using testing_support::TempFolder;

// Writing again to the same path replaces what was there, which the tests with several cases rely
// on.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SessionFiles, FilesThatCannotBeReadAreRefused) {
  TempFolder folder;
  // The three refusals differ in their reason, so the user learns whether the path is a folder, is
  // missing or is something other than a file.
  EXPECT_NE(platform::readSessionFile(folder.file(""), "tarvo").reason().find("is a folder"), std::string::npos);
  EXPECT_NE(platform::readSessionFile(folder.file("missing"), "tarvo").reason().find("cannot be read"), std::string::npos);
  // A pipe without a writer would block a plain open, so a reader that did not look at the kind
  // first would stop the whole test run here.
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(platform::readSessionFile(fifo, "tarvo").reason().find("not a regular file"), std::string::npos);
  // Mode 0 does not hold root back, so this part is run for ordinary users only.
  if (::geteuid() != 0) {
    const std::string locked = folder.file("locked");
    writeAll(locked, kHeader);
    ::chmod(locked.c_str(), 0);
    EXPECT_NE(platform::readSessionFile(locked, "tarvo").reason().find("cannot be read"), std::string::npos);
  }
  const std::string good = folder.file("good");
  writeAll(good, kHeader + "# p\nACME\n");
  const SessionRead read = platform::readSessionFile(good, "tarvo");
  ASSERT_TRUE(read) << read.reason();
  EXPECT_EQ(read->answers().size(), 1u);
}


// A file named alone is a session file when it begins as one, in whatever
// encoding an editor saved it; a well file is not, with a mark or without.
TEST(SessionFiles, AFileNamedAloneIsKnownBySessionItsFirstLine) {
  TempFolder folder;
  const std::string header = "# tarvo session file, format 2, tarvo 1.0.0, saved 2027-01-04 10:00 UTC\n";
  const std::string utf16Header = [&] {
    std::string out = "\xFF\xFE";
    // The text is plain ASCII, so each UTF-16 unit is the character and a zero byte: '#' becomes
    // 23 00 here and 00 23 in the big-endian form below. The braces build a string of two
    // characters, with the zero among them.
    for (const char c : header + "@operator: ACME\n") out += std::string{c, '\0'};
    return out;
  }();
  std::string utf16BigHeader = "\xFE\xFF";
  for (const char c : header + "@operator: ACME\n") utf16BigHeader += std::string{'\0', c};
  struct Case {
    std::string name;
    std::string bytes;
    bool session;
  };
  const std::vector<Case> cases = {
      {"UTF-8", header + "@operator: ACME\n", true},
      {"a byte order mark", "\xEF\xBB\xBF" + header + "@operator: ACME\n", true},
      {"CR LF", "# tarvo session file, format 2\r\n@operator: ACME\r\n", true},
      {"UTF-16 little-endian", utf16Header, true},
      {"UTF-16 big-endian", utf16BigHeader, true},
      {"a well file", "date,pressure (psig)\n2020-01,3000\n", false},
      {"a well file with a mark", "\xEF\xBB\xBF# Acme export\ndate,pressure (psig)\n", false},
      {"an empty file", "", false},
  };
  for (const Case& c : cases) {
    const std::string path = folder.file("f");
    writeAll(path, c.bytes);
    EXPECT_EQ(platform::beginsAsSessionFile(path), c.session) << c.name;
    // Being known as a session is not the whole of it: the reader must also get the same single
    // answer out of each encoding.
    if (!c.session || c.name == "CR LF") continue;
    const SessionRead read = platform::readSessionFile(path, "tarvo");
    ASSERT_TRUE(read) << c.name << ": " << read.reason();
    ASSERT_EQ(read->answers().size(), 1u) << c.name;
    EXPECT_EQ(read->answers()[0].text, "ACME") << c.name;
  }
  // One that cannot be read is left to the reader, which says why.
  EXPECT_TRUE(platform::beginsAsSessionFile(folder.file("missing")));
}

// Going on with a file an editor saved: a mark or CR LF stays as it was and
// the answers go after it in UTF-8; UTF-16 is refused and left alone.
TEST(SessionFiles, GoingOnWithAnEditedFileAddsUtf8OrRefuses) {
  TempFolder folder;
  // Kept without its line end, because one half of the test adds CR LF and the other a plain
  // newline.
  const std::string header = "# tarvo session file, format 2, tarvo 1.0.0, saved 2027-01-04 10:00 UTC";
  const std::string path = folder.file("w.tarvo");
  writeAll(path, "\xEF\xBB\xBF" + header + "\r\n@operator: ACME\r\n");
  {
    // The block ends the session before the file is read, so what is compared is the file as it is
    // left behind.
    platform::SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path));
  }
  const std::string added = readAll(path);
  // rfind() with position 0 only matches at the start, so this checks that the old bytes are
  // unchanged, mark and CR LF included, and that the new line follows directly. What comes after
  // the comma is left out of the check.
  EXPECT_EQ(added.rfind("\xEF\xBB\xBF" + header + "\r\n@operator: ACME\r\n# continued by tarvo 1.0.0, ", 0), 0u)
      << added;
  // The file may now hold both kinds of line end, and it must still be read as one session.
  EXPECT_TRUE(platform::readSessionFile(path, "tarvo"));

  std::string utf16 = "\xFF\xFE";
  for (const char c : header + "\n@operator: ACME\n") utf16 += std::string{c, '\0'};
  writeAll(path, utf16);
  platform::SessionAnswers answers;
  // UTF-8 added to UTF-16 would leave a file that no single decoding can read, so starting fails.
  const platform::Status started = platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path);
  EXPECT_FALSE(started);
  EXPECT_NE(started.reason().find("is UTF-16 text"), std::string::npos) << started.reason();
  // The refusal has to come before anything is written; even one added line would show here.
  EXPECT_EQ(readAll(path), utf16);
}

}  // namespace
