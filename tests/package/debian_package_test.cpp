// The Debian package as make deb builds it, on a machine whose GoogleTest
// is hidden from CMake: it builds, lintian finds nothing to say, and its
// programs, pages and control file carry the one project version.
#include <gtest/gtest.h>

#include <string>

#include "tarvo_belko_version.h"
#include "tests/package/package_support.h"

namespace {

using package::shell;

// Quoted wherever it enters a shell line, so a source path with blanks stays one word.
const std::string kSource = SOURCE_DIR;

// Asks the shell itself through its command -v, which ends with 0 when the name is found. The name
// goes in unquoted, so pass plain program names.
bool have(const std::string& program) { return shell("command -v " + program + " >/dev/null").status == 0; }

// The lines of a text that begin with the prefix.
std::string linesBeginning(const std::string& text, const std::string& prefix) {
  std::string found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts, and it gets one in the result: "E: a" alone
    // gives "E: a" and a newline. The next start then lies past the end, which ends the loop.
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, prefix.size(), prefix) == 0) found += text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return found;
}

// CMake options that leave GoogleTest's CMake files and headers out of
// every search, as on a machine that does not have it.
std::string hidingGoogleTest(const std::string& emptyRoot) {
  // ONLY confines package, header and library searches to the given root, where there is nothing
  // to find; NEVER lets programs still come from the host, so the build tools are found. The root
  // is not quoted here, so it must hold no blanks.
  return "-DCMAKE_FIND_ROOT_PATH=" + emptyRoot +
         " -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY"
         " -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER";
}

// GoogleTest is hidden in two ways, each tried with and without asking for the tests.
// CMAKE_DISABLE_FIND_PACKAGE_GTest makes find_package give up without looking, while the root path
// options let it look and find nothing.
TEST(Build, ConfiguresWithoutGoogleTestUnlessTheTestsAreAskedFor) {
  const e2e::ScratchFolder folder;
  struct Case {
    std::string options;
    bool configures;
  };
  for (const Case& c : {Case{"-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", true},
                        Case{hidingGoogleTest(folder.path + "/empty"), true},
                        Case{"-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DTARVO_BELKO_TESTS=ON", false},
                        Case{hidingGoogleTest(folder.path + "/empty") + " -DTARVO_BELKO_TESTS=ON", false}}) {
    const std::string build = folder.path + "/b";
    // The cases share one build folder, and CMake keeps -D options in its cache. Without this
    // removal the second case would inherit the disabled package from the first and no longer test
    // the root path options.
    shell("rm -rf " + e2e::quoted(build));
    const e2e::ScriptRun configure =
        shell(std::string(CMAKE_COMMAND) + " -S " + e2e::quoted(kSource) + " -B " + e2e::quoted(build) + " " + c.options);
    if (c.configures) {
      EXPECT_EQ(configure.status, 0) << c.options << "\n" << configure.output << configure.errors;
      // The message must be there too, since a configure that found GoogleTest after all would
      // also end with 0.
      EXPECT_NE(configure.output.find("GoogleTest not found: the tests are left out"), std::string::npos)
          << configure.output;
      EXPECT_NE(shell("test -e " + e2e::quoted(build + "/tests")).status, 0) << "tests configured with " << c.options;
    } else {
      EXPECT_NE(configure.status, 0) << c.options << "\n" << configure.output;
      // A configure can fail for many reasons, such as a missing compiler; naming GTest in the
      // errors ties the failure to the hidden package.
      EXPECT_NE(configure.errors.find("GTest"), std::string::npos) << configure.errors;
    }
  }
}

TEST(DebianPackage, BuildsWithoutGoogleTestAndLintianFindsNothing) {
  for (const char* tool : {"make", "dpkg-buildflags", "readelf"})
    if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
  const e2e::ScratchFolder folder;
  const std::string out = folder.path + "/out";
  // The test may itself run under make, whose flags and job settings would reach this inner make
  // through the environment, so they are unset. Both build folders point into the scratch folder.
  // DEB_CMAKE_ARGS holds several options and is quoted as a whole to arrive as one make variable.
  const e2e::ScriptRun make =
      shell("env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C " + e2e::quoted(kSource) + " --no-print-directory deb JOBS=2 BUILD_DIR=" + e2e::quoted(out) +
            " DEB_BUILD_DIR=" + e2e::quoted(folder.path + "/build") + " DEB_CMAKE_ARGS=" +
            e2e::quoted("-DTARVO_BELKO_TESTS=AUTO " + hidingGoogleTest(folder.path + "/empty")));
  ASSERT_EQ(make.status, 0) << make.output << make.errors;
  // dpkg prints the architecture with a newline, which tr drops; on amd64 the name then ends in
  // "_amd64.deb".
  const std::string deb = out + "/tarvo-belko_" + TARVO_BELKO_VERSION + "_" +
                          shell("dpkg --print-architecture | tr -d '\\n'").output + ".deb";
  ASSERT_EQ(shell("test -f " + e2e::quoted(deb)).status, 0) << deb << " not made:\n" << make.output;

  // What Debian asks of a package's files.
  const std::string contents = shell("dpkg-deb -c " + e2e::quoted(deb)).output;
  // The newline after each name makes it match only at the end of a listing line, so a longer name
  // that begins the same does not count.
  for (const char* file : {"./usr/share/doc/tarvo-belko/copyright", "./usr/share/doc/tarvo-belko/changelog.gz",
                           "./usr/share/man/man1/tarvo.1.gz", "./usr/share/man/man1/belko.1.gz"})
    EXPECT_NE(contents.find(std::string(file) + "\n"), std::string::npos) << file << " not in:\n" << contents;
  EXPECT_EQ(shell("dpkg-deb -f " + e2e::quoted(deb) + " Version").output, std::string(TARVO_BELKO_VERSION) + "\n");

  // Unpacked, not installed: the programs run from the scratch folder and the machine's own
  // packages stay as they are.
  const std::string root = folder.path + "/root";
  ASSERT_EQ(shell("dpkg-deb -x " + e2e::quoted(deb) + " " + e2e::quoted(root)).status, 0);
  for (const char* program : {"tarvo", "belko"}) {
    const std::string path = root + "/usr/bin/" + program;
    SCOPED_TRACE(program);
    // Built hardened: full RELRO, bound at once, fortified, stack protected;
    // and no compiler notes.
    EXPECT_NE(shell("readelf -d " + e2e::quoted(path)).output.find("BIND_NOW"), std::string::npos);
    EXPECT_NE(shell("readelf -lW " + e2e::quoted(path)).output.find("GNU_RELRO"), std::string::npos);
    const std::string symbols = shell("readelf --dyn-syms -W " + e2e::quoted(path)).output;
    EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos);
    EXPECT_NE(symbols.find("_chk@"), symbols.find("__stack_chk_fail@")) << "no fortified call";
    // Compilers leave their name and version in the .comment section, so the section must be
    // absent from the list of sections.
    EXPECT_EQ(shell("readelf -SW " + e2e::quoted(path)).output.find(".comment"), std::string::npos);
    // One version everywhere.
    EXPECT_EQ(shell(e2e::quoted(path) + " --version").output,
              std::string(program) + " (tarvo-belko) " + TARVO_BELKO_VERSION + "\n");
    const std::string page = shell("zcat " + e2e::quoted(root + "/usr/share/man/man1/" + program + ".1.gz")).output;
    // The quotes are part of the search, so that a version such as 1.2 does not match a page that
    // says 1.20.
    EXPECT_NE(page.find(std::string("\"tarvo-belko ") + TARVO_BELKO_VERSION + "\""), std::string::npos);
  }
  const std::string changelog = shell("zcat " + e2e::quoted(root + "/usr/share/doc/tarvo-belko/changelog.gz")).output;
  // rfind with position 0 can match only at the very start, so this checks the topmost changelog
  // entry, not an older one further down.
  EXPECT_EQ(changelog.rfind(std::string("tarvo-belko (") + TARVO_BELKO_VERSION + ") ", 0), 0u) << changelog;

  // Looked for only now, so that a machine without lintian still runs the checks above; a failure
  // among them still fails the test in spite of the skip.
  if (!have("lintian")) GTEST_SKIP() << "lintian is not installed";
  // --no-cfg keeps a user's own lintian settings from changing the result. Only errors (E) and
  // warnings (W) count; other lines are shown if the check fails.
  const e2e::ScriptRun lintian = shell("lintian --no-cfg " + e2e::quoted(deb) + " 2>&1");
  EXPECT_EQ(linesBeginning(lintian.output, "E:") + linesBeginning(lintian.output, "W:"), "") << lintian.output;
}

}  // namespace
