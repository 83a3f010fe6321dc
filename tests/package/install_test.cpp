// Installing: into a prefix with cmake --install, and as a Debian package.
#include <gtest/gtest.h>

#include "tests/package/package_support.h"

namespace {

using package::shell;

// cmake --install copies what is already built and builds nothing itself, so both programs must
// exist in this tree before the test runs.
const std::string kBuild = BINARY_DIR;
// The manual pages compressed, as Debian keeps them; the licence and the
// changelog beside them.
const std::vector<std::string> kInstalled = {"bin/tarvo", "bin/belko", "share/man/man1/tarvo.1.gz",
                                             "share/man/man1/belko.1.gz", "share/doc/tarvo-belko/copyright",
                                             "share/doc/tarvo-belko/changelog.gz"};

// test -e follows links, so a link whose target is missing counts as not there.
bool exists(const std::string& path) { return shell("test -e " + e2e::quoted(path)).status == 0; }

// An installed program runs: with no input it says so and ends with status 1.
void expectRuns(const std::string& program, const std::string& name) {
  const e2e::ScriptRun run = shell(e2e::quoted(program) + " < /dev/null");
  // A missing program would end the shell with 127, so status 1 shows that the program itself
  // started and stopped.
  EXPECT_EQ(run.status, 1) << program;
  // The whole of standard error is compared, so an extra line, such as a loader warning, fails
  // too.
  EXPECT_EQ(run.errors, name + ": the input ended before the dialogue did\n") << program;
}

// googletest builds a new object for each test, so each test has its own folder, and TearDown
// deletes it even after a failed ASSERT.
class Install : public ::testing::Test {
 protected:
  void TearDown() override { shell("rm -rf " + e2e::quoted(folder_)); }
  std::string folder_ = e2e::temporaryFolder();
};

TEST_F(Install, PrefixHoldsBothProgramsAndBothPages) {
  const std::string prefix = folder_ + "/prefix";
  // --prefix overrides the prefix configured in the build tree, which keeps the copy under
  // folder_.
  const e2e::ScriptRun install = shell(std::string(CMAKE_COMMAND) + " --install " + e2e::quoted(kBuild) + " --prefix " +
                                       e2e::quoted(prefix));
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  for (const std::string& file : kInstalled) EXPECT_TRUE(exists(prefix + "/" + file)) << file << " not installed";
  expectRuns(prefix + "/bin/tarvo", "tarvo");
  expectRuns(prefix + "/bin/belko", "belko");
  // man finds the pages where they were put.
  for (const char* name : {"tarvo", "belko"}) {
    // MANPATH replaces man's usual search path, so pages already on the machine cannot answer; -w
    // prints the file's path instead of the page.
    const e2e::ScriptRun where = shell("MANPATH=" + e2e::quoted(prefix + "/share/man") + " man -w " + name);
    EXPECT_EQ(where.output, prefix + "/share/man/man1/" + name + ".1.gz\n") << where.errors;
  }
}

TEST_F(Install, DebianPackageHoldsBothProgramsAndPagesAndInstalls) {
  const e2e::ScriptRun pack = shell(std::string(CPACK_COMMAND) + " -G DEB --config " +
                                    e2e::quoted(kBuild + "/CPackConfig.cmake") + " -B " + e2e::quoted(folder_));
  ASSERT_EQ(pack.status, 0) << pack.output << pack.errors;
  // The pattern stands outside the quotes so that the shell expands it. With no match ls writes
  // only to standard error, and the empty output stops the test at the next line.
  const std::string deb = shell("ls " + e2e::quoted(folder_) + "/*.deb").output;
  ASSERT_NE(deb, "") << pack.output;
  const std::string package = deb.substr(0, deb.find('\n'));

  const std::string contents = shell("dpkg-deb -c " + e2e::quoted(package)).output;
  // dpkg-deb -c ends each plain file's line with its path, so the closing line end keeps bin/tarvo
  // from matching a longer name.
  for (const std::string& file : kInstalled)
    EXPECT_NE(contents.find("./usr/" + file + "\n"), std::string::npos) << file << " not in the package:\n" << contents;

  const std::string control = shell("dpkg-deb -f " + e2e::quoted(package) + " Package Depends Description").output;
  for (const char* wanted : {"Package: tarvo-belko", "libc6", "libstdc++6", "Description: gas-well P/Z analysis",
                             " tarvo analyses a gas well", " belko fits hyperbolic and exponential"})
    EXPECT_NE(control.find(wanted), std::string::npos) << "[" << wanted << "] missing from:\n" << control;

  // dpkg -i into an empty scratch system, whose own database does not know
  // the libraries the package depends on.
  const std::string root = folder_ + "/root";
  shell("mkdir -p " + e2e::quoted(root) + "/var/lib/dpkg/info " + e2e::quoted(root) + "/var/lib/dpkg/updates " + e2e::quoted(root) +
        "/var/lib/dpkg/triggers && touch " + e2e::quoted(root) + "/var/lib/dpkg/status " + e2e::quoted(root) +
        "/var/lib/dpkg/available");
  // --force-depends turns the unmet libraries into warnings, and --force-not-root lets an ordinary
  // user install.
  const e2e::ScriptRun dpkg = shell("dpkg --root=" + e2e::quoted(root) +
                                    " --force-depends --force-not-root --log=/dev/null -i " + e2e::quoted(package));
  ASSERT_EQ(dpkg.status, 0) << dpkg.output << dpkg.errors;
  for (const std::string& file : kInstalled)
    EXPECT_TRUE(exists(root + "/usr/" + file)) << file << " not installed by dpkg";
  // A package unpacked but not configured would read "install ok unpacked" and fail here.
  EXPECT_NE(shell("dpkg --root=" + e2e::quoted(root) + " -s tarvo-belko").output.find("Status: install ok installed"),
            std::string::npos);
  // The programs are started by path, without a chroot, so they load the host's libraries.
  expectRuns(root + "/usr/bin/tarvo", "tarvo");
  expectRuns(root + "/usr/bin/belko", "belko");
}

}  // namespace
