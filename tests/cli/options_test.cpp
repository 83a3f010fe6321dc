/*
 * Checks what the tarvo and belko programs make of their command lines, and the help, version and
 * usage-error texts they print. One table of command lines, each with its expected outcome, is run
 * through both parsers by checkTable, so the two must agree on every line in it. Belko's picture
 * folder has a test of its own. The help texts are searched for required and forbidden pieces,
 * some of which depend on the system the tests are built for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gas/options.h"
#include "oil/options.h"
#include "tarvo_belko_version.h"

namespace {

// The helpers below fill this by position, so a member added or moved here must be matched in each
// of them. A non-empty error makes the other expectations moot, as checkTable then looks at the
// reason alone.
struct Expected {
  std::vector<const char*> arguments;  // after the program name
  // Empty when the line is taken; else a piece of the reason.
  std::string error;
  bool help = false;
  bool version = false;
  std::string save, load, csv;
};

// The three names are in the order save, load, csv and have one type, so a swap would compile: a
// lone "b.s" is written as "", "b.s", "".
Expected taken(std::vector<const char*> arguments, std::string save, std::string load, std::string csv) {
  return {std::move(arguments), "", false, false, std::move(save), std::move(load), std::move(csv)};
}
Expected refused(std::vector<const char*> arguments, std::string error) {
  return {std::move(arguments), std::move(error), false, false, "", "", ""};
}
// File names are expected empty even when the line gave some: for --save a --help the parser must
// give help with no save file.
Expected help(std::vector<const char*> arguments) { return {std::move(arguments), "", true, false, "", "", ""}; }
Expected version(std::vector<const char*> arguments) { return {std::move(arguments), "", false, true, "", "", ""}; }

const Expected kCases[] = {
    taken({}, "", "", ""),
    help({"-h"}),
    help({"--help"}),
    version({"-V"}),
    version({"--version"}),
    taken({"--save", "a.s"}, "a.s", "", ""),
    taken({"--save=a.s"}, "a.s", "", ""),
    taken({"--load", "b.s"}, "", "b.s", ""),
    taken({"--load=b.s"}, "", "b.s", ""),
    taken({"b.s"}, "", "b.s", ""),
    taken({"--csv", "t.csv"}, "", "", "t.csv"),
    taken({"--csv=t.csv"}, "", "", "t.csv"),
    taken({"--load", "a.s", "--save", "a.s", "--csv=t.csv"}, "a.s", "a.s", "t.csv"),
    taken({"w.s", "--save", "w.s"}, "w.s", "w.s", ""),
    taken({"--save=-x"}, "-x", "", ""),
    taken({"--save", "-"}, "-", "", ""),
    taken({"--save=a=b"}, "a=b", "", ""),
    taken({"--", "-w.s"}, "", "-w.s", ""),
    // A lone "-" is a file of that name, not an option.
    taken({"-"}, "", "-", ""),
    taken({"--load", "-"}, "", "-", ""),
    taken({"--", "--help"}, "", "--help", ""),
    // Refused.
    refused({"--bogus"}, "unknown option '--bogus'"),
    refused({"-x"}, "unknown option '-x'"),
    refused({"-hV"}, "unknown option '-hV'"),
    refused({"--help=yes"}, "unknown option '--help=yes'"),
    refused({"--saved", "a"}, "unknown option '--saved'"),
    refused({"--save"}, "option '--save' needs a file name"),
    refused({"--save="}, "option '--save' needs a file name"),
    refused({"--csv", ""}, "option '--csv' needs a file name"),
    refused({"--save", "--csv", "t.csv"}, "option '--save' needs a file name"),
    refused({"--load"}, "option '--load' needs a file name"),
    refused({"--save", "a", "--save", "b"}, "option '--save' given twice"),
    refused({"--csv=a", "--csv=a"}, "option '--csv' given twice"),
    refused({"--load", "a", "--load", "b"}, "option '--load' given twice"),
    refused({"a", "b"}, "a second file 'b'"),
    refused({"a", "--load", "b"}, "option '--load' as well as a file 'a'"),
    refused({"--load", "a", "b"}, "a file 'b' as well as --load"),
    refused({""}, "an empty file name"),
    refused({"--", "a", "b"}, "a second file 'b'"),
    refused({"--bogus", "--save"}, "unknown option '--bogus'"),  // the first reason is told
    // Help wins over everything before "--", then the version.
    help({"--save", "a", "--help"}),
    help({"--bogus", "-h"}),
    help({"-h", "--save", "a", "--save", "b"}),
    help({"-V", "--help"}),
    version({"--version", "x", "y"}),
    help({"--save", "--help"}),
    refused({"--", "-h", "--help"}, "a second file '--help'"),
    // Windows' own way of asking for help is a file name elsewhere.
#ifdef _WIN32
    help({"/?"}),
    help({"--save", "a", "/?"}),
    help({"/?", "--bogus"}),
    taken({"--", "/?"}, "", "/?", ""),
#else
    taken({"/?"}, "", "/?", ""),
#endif
};

// Parse is a template parameter so that each program's own function fits, whatever its result
// type. The result must test as a bool, give reason() when refused and reach the option fields
// through ->.
template <typename Parse>
void checkTable(Parse parse, const char* program) {
  for (const Expected& expected : kCases) {
    // Unlike the argv of main, this one has no null pointer after the last argument, so a parser
    // must stop at argc.
    std::vector<const char*> argv{program};
    argv.insert(argv.end(), expected.arguments.begin(), expected.arguments.end());
    // The brackets make an empty argument visible in the trace: --csv with "" shows as "belko
    // [--csv] []".
    std::string line;
    for (const char* a : expected.arguments) line += std::string(" [") + a + "]";
    SCOPED_TRACE(program + line);
    const auto parsed = parse(static_cast<int>(argv.size()), argv.data());
    if (!expected.error.empty()) {
      // A refused line gives no options at all, only its reason.
      EXPECT_FALSE(parsed) << "taken, expected refused: " << expected.error;
      if (!parsed) {
        // A piece of the reason is enough, so the parser may put more words around it.
        EXPECT_NE(parsed.reason().find(expected.error), std::string::npos) << parsed.reason();
      }
      continue;
    }
    // A refused result has no options to look at. The failure is noted and the loop goes on, where
    // an ASSERT would return and leave the later lines untried.
    if (!parsed) {
      ADD_FAILURE() << "refused: " << parsed.reason();
      continue;
    }
    EXPECT_EQ(parsed->help, expected.help);
    EXPECT_EQ(parsed->version, expected.version);
    EXPECT_EQ(parsed->saveFile, expected.save);
    EXPECT_EQ(parsed->loadFile, expected.load);
    EXPECT_EQ(parsed->csvFile, expected.csv);
  }
}

TEST(TarvoOptions, TableOfCommandLines) { checkTable(tarvo::parseOptions, "tarvo"); }
TEST(BelkoOptions, TableOfCommandLines) { checkTable(belko::parseOptions, "belko"); }

// A folder as cmd passes `--svg "C:\My wells\José\"`: the backslash before
// the closing quote made it a quote of the name. On Windows, where no name
// holds a quote, it is taken as the folder; elsewhere a quote is a name's.
TEST(BelkoOptions, AFolderEndingInAStrayQuote) {
  struct Case {
    std::vector<const char*> arguments;
    std::string windows, elsewhere;
  };
  // On Windows the closing quote, with any blanks after it, becomes a backslash: C:\w" and two
  // blanks give C:\w\. A quote inside a name, as in a"b, or one standing alone is kept on both
  // systems.
  for (const Case& c : {Case{{"--svg", "C:\\My wells\\José\""}, "C:\\My wells\\José\\", "C:\\My wells\\José\""},
                        Case{{"--svg=C:\""}, "C:\\", "C:\""},
                        Case{{"--svg", "C:\\w\"  "}, "C:\\w\\", "C:\\w\"  "},
                        Case{{"--svg", "pictures"}, "pictures", "pictures"},
                        Case{{"--svg", "a\"b"}, "a\"b", "a\"b"},
                        Case{{"--svg", "\""}, "\"", "\""}}) {
    std::vector<const char*> argv{"belko"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto parsed = belko::parseOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed) << parsed.reason();
#ifdef _WIN32
    EXPECT_EQ(parsed->svgFolder, c.windows);
#else
    EXPECT_EQ(parsed->svgFolder, c.elsewhere);
#endif
  }
  // A file is not a folder: its quote stays, to be refused as a name.
  std::vector<const char*> argv{"belko", "--csv", "C:\\out\\w.csv\""};
  const auto parsed = belko::parseOptions(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->csvFile, "C:\\out\\w.csv\"");
}

TEST(TarvoOptions, VersionIsTheProjectVersion) {
  // The expected text is built from the version macro, so a new version number needs no change
  // here.
  EXPECT_EQ(tarvo::versionText(), std::string("tarvo (tarvo-belko) ") + TARVO_BELKO_VERSION + "\n");
}
TEST(BelkoOptions, VersionIsTheProjectVersion) {
  EXPECT_EQ(belko::versionText(), std::string("belko (tarvo-belko) ") + TARVO_BELKO_VERSION + "\n");
}

// How a program ended from outside shows in its status: a signal's number
// on POSIX, Ctrl-C and a closed console window on Windows.
#ifdef _WIN32
const char* const kEndingStatuses[] = {"\n  129 ", "\n  130 "};
#else
const char* const kEndingStatuses[] = {"\n  128+n "};
#endif

// Every option and every exit status is in the help, and every line fits
// an 80-column terminal.
template <typename Help>
void checkHelp(Help help, const std::string& program, const std::string& printerSetting) {
  const std::string text = help();
  SCOPED_TRACE(program);
  // rfind from position 0 can match at the very start only, so this tests a prefix.
  EXPECT_EQ(text.rfind("Usage: " + program + " ", 0), 0u);
  for (const char* piece : {"-h, --help", "-V, --version", "--save FILE", "--load FILE", "  FILE ", "--csv FILE"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  }
  EXPECT_NE(text.find(printerSetting), std::string::npos);
  // The line break and two blanks before each digit tie it to the start of a line; a digit
  // elsewhere in the help does not count.
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 "}) {
    EXPECT_NE(text.find(status), std::string::npos) << status;
  }
  for (const char* status : kEndingStatuses) {
    EXPECT_NE(text.find(status), std::string::npos) << status;
  }
  // back() on an empty string is undefined, so the test must stop here first.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  size_t start = 0;
  // The length leaves out the line break and is counted in bytes, so a character of several bytes
  // counts more than once. With 79 as the limit, the last of the 80 columns stays free.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
  }
}

TEST(TarvoOptions, HelpNamesOptionsSettingsAndStatuses) {
  checkHelp(tarvo::helpText, "tarvo", "TARVO_PRINTER");
  EXPECT_NE(tarvo::helpText().find("NO_COLOR"), std::string::npos);
}
TEST(BelkoOptions, HelpNamesOptionsSettingsAndStatuses) { checkHelp(belko::helpText, "belko", "BELKO_PRINTER"); }

// Each build's help says its own system's defaults, and nothing of the other's.
TEST(ProgramsOptions, HelpSaysThisSystemsDefaults) {
  struct System {
    std::vector<const char*> says, neverSays;
  };
#ifdef _WIN32
  // The first piece spans a line break and its indent, so wrapping the help differently fails the
  // test even with the same words.
  const System system{{"Windows' default\n                   printer", "run by cmd.exe"},
                      {"(lp)", "TERM", "dumb", "signal", "/bin/sh", "device"}};
#else
  const System system{{"the spooler (lp)", "else a file or device", "by signal n"}, {"Windows", "cmd.exe"}};
#endif
  for (const std::string& text : {tarvo::helpText(), belko::helpText()}) {
    for (const char* piece : system.says) EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
    // The search is for bare substrings, so a forbidden piece also fails the test inside a longer
    // word.
    for (const char* piece : system.neverSays) EXPECT_EQ(text.find(piece), std::string::npos) << piece << " in\n" << text;
  }
#ifndef _WIN32
  EXPECT_NE(tarvo::helpText().find("  TERM             unset or \"dumb\""), std::string::npos);
#endif
}

TEST(TarvoOptions, UsageErrorNamesTheProgramAndTheReason) {
  const std::string text = tarvo::usageError("unknown option '--bogus'");
  // The reason is passed in without the program's name, which usageError puts before it; the usage
  // line must follow directly on the next line.
  EXPECT_EQ(text.rfind("tarvo: unknown option '--bogus'\nUsage: tarvo [", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');
}
TEST(BelkoOptions, UsageErrorNamesTheProgramAndTheReason) {
  const std::string text = belko::usageError("unknown option '--bogus'");
  EXPECT_EQ(text.rfind("belko: unknown option '--bogus'\nUsage: belko [", 0), 0u) << text;
}

}  // namespace
