// The texts a Windows user gets (tools/windows-texts, as the zip and the
// installer carry them): in Windows' own terms, without Markdown marks,
// with CRLF line ends, and with examples that work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/package/package_support.h"

namespace {

using package::shell;

// The texts, made once into a folder of the test's own.
class WindowsTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new e2e::ScratchFolder;
    made_ = shell("sh " + e2e::quoted(std::string(SOURCE_DIR) + "/tools/windows-texts") + " " +
                  e2e::quoted(folder_->path) + " 9.8.7");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // A text as the user reads it: CRLF lines, checked to be nothing else,
  // as LF lines.
  static std::string text(const std::string& name) {
    const std::string raw = e2e::readFile(folder_->path + "/" + name);
    std::string lines;
    for (size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] == '\r' && k + 1 < raw.size() && raw[k + 1] == '\n') continue;
      if (raw[k] == '\n' || raw[k] == '\r') {
        EXPECT_TRUE(raw[k] == '\n' && k > 0 && raw[k - 1] == '\r') << name << ": a line end that is not CR LF at " << k;
      }
      lines += raw[k];
    }
    return lines;
  }
  static e2e::ScratchFolder* folder_;
  static e2e::ScriptRun made_;
};
e2e::ScratchFolder* WindowsTexts::folder_ = nullptr;
e2e::ScriptRun WindowsTexts::made_;

// The lines of a text's example, from the line that ends in `first` up to
// the line that is `last` once less that indentation.
std::vector<std::string> exampleLines(const std::string& text, const std::string& first, const std::string& last) {
  std::vector<std::string> lines;
  size_t indent = std::string::npos;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (indent == std::string::npos) {
      if (line.size() >= first.size() && line.compare(line.size() - first.size(), first.size(), first) == 0 &&
          line.find_first_not_of(' ') == line.size() - first.size() + first.find_first_not_of(' ')) {
        indent = line.size() - first.size();
      } else {
        continue;
      }
    }
    lines.push_back(line.size() > indent ? line.substr(indent) : "");
    if (lines.size() > 1 && lines.back() == last) return lines;
  }
  return {};
}

// The example's lines as Notepad saves them, piped to the Linux program (the
// dialogue is the same on both), printed to a file: the report.
e2e::ScriptRun runExample(const std::vector<std::string>& lines, const char* program, const char* variable,
                          std::string& report) {
  std::string keys;
  for (const std::string& line : lines) keys += line + "\r\n";
  e2e::ScratchFolder folder;
  const std::string path = folder.path + "/report.txt";
  const e2e::ScriptRun run = e2e::runWithInput(std::string(variable) + "=" + e2e::quoted(path) + " " + program, keys);
  report = e2e::readFile(path);
  return run;
}

TEST_F(WindowsTexts, AreMadeWithEveryFile) {
  ASSERT_EQ(made_.status, 0) << made_.errors;
  EXPECT_EQ(made_.errors, "");
  for (const char* name : {"README.txt", "tarvo.txt", "belko.txt", "LICENSE.txt", "runtime-notices.txt"}) {
    EXPECT_NE(text(name), "") << name;
  }
  EXPECT_NE(text("LICENSE.txt").find("Permission is hereby granted"), std::string::npos);
  for (const char* notice : {"the mingw-w64 project", "Lucent Technologies", "David M. Gay", "Sun Microsystems",
                             "Lockless Inc.", "GCC RUNTIME LIBRARY EXCEPTION", "libstdc++", "winpthreads"}) {
    EXPECT_NE(text("runtime-notices.txt").find(notice), std::string::npos) << notice;
  }
}

// What only the Linux build has, and the marks of Markdown.
const std::vector<const char*> kNotOnWindows = {"lp(1)", "/bin/sh", "SIGTERM", "SIGHUP", "TERM=", "sed -i", "printf",
                                                "Ctrl-Z suspends", " fg ", "LANG", "/dev/", "enscript", "$EDITOR",
                                                "VT/xterm", "signal n", "make windows", "make test", "build-windows", "```", "**", "`",
                                                "rsvg-convert", "see TERMINAL"};

TEST_F(WindowsTexts, SayWindowsThingsAndNoneOfLinux) {
  struct Text {
    const char* name;
    std::vector<const char*> says;
  };
  const Text texts[] = {
      {"README.txt",
       {"TARVO and BELKO 9.8.7 for Windows", "tarvo-belko-9.8.7-setup.exe", "Start menu", "double-click",
        "80 columns and 25 rows", "set TARVO_PRINTER=C:\\reports\\well.txt", "$env:TARVO_PRINTER = 'C:\\reports\\well.txt'",
        "set \"TARVO_PRINTER=C:\\reports\\my reports\\well.txt\"", "default printer", "cannot be a printer command",
        "type tarvo-keys.txt | tarvo.exe", "Get-Content tarvo-keys.txt | tarvo.exe", "--save C:\\wells\\smith1.tarvo",
        "cd /d \"%USERPROFILE%\\Documents\\TARVO and BELKO\"", "/S /PATH=1", "uninstall.exe\" /S _?=C:\\Program Files",
        "type belko-keys.txt | belko.exe", "examples.txt",
        "echo %ERRORLEVEL%", "$LASTEXITCODE", "129", "130  Ctrl-C or Ctrl-Break", "last one or two digits",
        "MinGW", "Wine", "Not tried", "runtime-notices.txt"}},
      {"tarvo.txt",
       {"THE CONSOLE WINDOW", "Ctrl-Break", "cmd.exe", "Windows' default printer", "type keys.txt | tarvo.exe",
        "type tarvo-keys.txt | tarvo.exe", "& rem type a well once",
        "Get-Content keys.txt | .\\tarvo.exe", "notepad", "$env:TARVO_PRINTER", "129", "130"}},
      {"belko.txt",
       {"THE CONSOLE WINDOW", "Ctrl-Break", "cmd.exe", "Windows' default printer", "type keys.txt | belko.exe",
        "type belko-keys.txt | belko.exe", "see THE CONSOLE WINDOW", "& rem type a well once",
        "Get-Content keys.txt | .\\belko.exe", "notepad", "$env:BELKO_PRINTER", "129", "130"}},
  };
  for (const Text& t : texts) {
    const std::string content = text(t.name);
    const std::string joined = package::blanksRunTogether(content);
    for (const char* piece : t.says) EXPECT_NE(joined.find(package::blanksRunTogether(piece)), std::string::npos) << piece << " in " << t.name;
    for (const char* piece : kNotOnWindows) EXPECT_EQ(content.find(piece), std::string::npos) << piece << " in " << t.name;
    // No Markdown heading, underline or table.
    for (size_t start = 0; start < content.size(); start = content.find('\n', start) + 1) {
      EXPECT_NE(content[start], '#') << t.name << ": " << content.substr(start, content.find('\n', start) - start);
      EXPECT_NE(content.compare(start, 2, "| "), 0) << t.name;
      const std::string line = content.substr(start, content.find('\n', start) - start);
      EXPECT_FALSE(!line.empty() && line.find_first_not_of("=-") == std::string::npos) << t.name << ": an underline";
      if (content.find('\n', start) == std::string::npos) break;
    }
  }
}

// TARVO's keys, as the guide and the manual page show them for keys.txt,
// go through the dialogue to the report and end it by themselves.
TEST_F(WindowsTexts, TheTarvoKeysExamplesPrintTheReport) {
  for (const char* name : {"README.txt", "tarvo.txt"}) {
    const std::vector<std::string> lines = exampleLines(text(name), "  Acme", "  ny0");
    ASSERT_EQ(lines.size(), 24u) << name;
    std::string report;
    const e2e::ScriptRun run = runExample(lines, TARVO_PROGRAM, "TARVO_PRINTER", report);
    EXPECT_EQ(run.status, 0) << name << ": " << run.errors;
    EXPECT_NE(report.find("Cumulative mcf at  115 psia =      6283140\n"), std::string::npos) << name << ":\n" << report;
    if (std::string(name) == "README.txt") {
      EXPECT_NE(text(name).find("\"Cumulative mcf at  115 psia =      6283140\""), std::string::npos);
    }
  }
}

TEST_F(WindowsTexts, TheBelkoKeysExamplePrintsTheReport) {
  const std::vector<std::string> lines = exampleLines(text("belko.txt"), "abAcme Oil", "0");
  ASSERT_EQ(lines.size(), 21u);
  std::string report;
  const e2e::ScriptRun run = runExample(lines, BELKO_PROGRAM, "BELKO_PRINTER", report);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(report.find("Jan 91 "), std::string::npos) << report;
}

// The examples shipped beside the texts: the keys files are the very lines
// the guide and the manual pages show (the README's at the left edge, so
// that they can be copied as printed), and the well files are the
// project's own.
TEST_F(WindowsTexts, TheExamplesHoldTheKeysTheTextsShow) {
  for (const char* name : {"examples/examples.txt", "examples/tarvo-keys.txt", "examples/belko-keys.txt",
                           "examples/smith-1.csv", "examples/jones-2-export.csv"}) {
    EXPECT_NE(e2e::readFile(folder_->path + "/" + name), "") << name;
  }
  EXPECT_EQ(e2e::readFile(folder_->path + "/examples/smith-1.csv"),
            e2e::readFile(std::string(SOURCE_DIR) + "/examples/smith-1.csv"));
  struct Shown {
    const char* text;
    const char* keys;
    const char* first;
    const char* last;
  };
  for (const Shown& shown : {Shown{"README.txt", "examples/tarvo-keys.txt", "  Acme", "  ny0"},
                             Shown{"tarvo.txt", "examples/tarvo-keys.txt", "  Acme", "  ny0"},
                             Shown{"belko.txt", "examples/belko-keys.txt", "abAcme Oil", "0"}}) {
    SCOPED_TRACE(shown.text);
    std::string keys;
    for (const std::string& line : exampleLines(text(shown.text), shown.first, shown.last)) keys += line + "\n";
    EXPECT_EQ(keys, text(shown.keys));
  }
  EXPECT_NE(text("README.txt").find("\n  Acme\nSmith #1\n\n\nTexas\n15000\n"), std::string::npos)
      << "the guide's keys are not at the left edge";
  for (const char* name : {"README.txt", "tarvo.txt"}) EXPECT_NE(text(name).find("tarvo-keys.txt"), std::string::npos) << name;
  EXPECT_NE(text("belko.txt").find("belko-keys.txt"), std::string::npos);
}

}  // namespace
