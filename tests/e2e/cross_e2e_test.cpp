// Both programs as the Linux build and as the Windows build (the .exe under
// Wine), in the same real terminal: tmux at 80 x 25. One table of sessions;
// every session runs against the Linux program first, whose screen at each
// checkpoint is kept, then against the .exe, which must show the very same
// screen (every row and the cursor) at the same checkpoint, end with the same
// status, and print the same bytes.
//
// A row of the table that cannot hold under Wine says why; it still runs
// against the Linux program, and is skipped for the .exe with that reason.
//
// Run by `make windows-test`, inside one Wine session (tools/wine-run),
// with TARVO_BELKO_WINDOWS_DIR naming the folder of tarvo.exe and belko.exe.
// Without them every test fails: none passes for want of Wine.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::blanks;
using e2e::TmuxSession;
using namespace std::chrono_literals;

enum class Build { Linux, Wine };
const char* nameOf(Build build) { return build == Build::Linux ? "Linux build" : ".exe under Wine"; }

// --- The steps of a session ----------------------------------------------
struct Step {
  enum Kind {
    Keys,      // literal text, key by key
    Press,     // a tmux key name
    At,        // checkpoint: row `row` reads `text`, then the whole screen
    Showing,   // checkpoint: some row contains `text`, then the whole screen
    Own,       // each build's own text (`text` for Linux, `wine` for the .exe) somewhere on the screen
    Resize,    // the window to `row` columns by `column` rows
  };
  Kind kind;
  std::string text;
  int row = -1;
  std::string wine;
};

Step keys(const std::string& text) { return {Step::Keys, text, -1, ""}; }
Step press(const std::string& name) { return {Step::Press, name, -1, ""}; }
Step at(int row, const std::string& text) { return {Step::At, text, row, ""}; }
Step showing(const std::string& text) { return {Step::Showing, text, -1, ""}; }
Step own(const std::string& linux, const std::string& wine) { return {Step::Own, linux, -1, wine}; }
Step resize(int columns, int rows) { return {Step::Resize, std::to_string(rows), columns, ""}; }

using Steps = std::vector<Step>;

// Lines, each followed by Enter.
Steps lines(std::initializer_list<const char*> texts) {
  Steps steps;
  for (const char* text : texts) {
    steps.push_back(keys(text));
    steps.push_back(press("Enter"));
  }
  return steps;
}
Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Where the report goes.
enum class Printer {
  None,           // the setting unset: never asked to print in these sessions
  Path,           // a file in the session's folder
  MissingFolder,  // a file in a folder that is not there
  MissingCommand  // |a command that is not there
};

// Standard input read as a script: the text from a file, or through a pipe
// (`cat file |` for Linux, `cmd /c "type file | program"` for the .exe).
struct Script {
  Script(const char* script = nullptr, bool pipe = false) : text(script), throughAPipe(pipe) {}
  const char* text;
  bool throughAPipe;
};

struct Case {
  const char* name;
  const char* program;  // "tarvo" or "belko"
  Printer printer;
  Script script;        // nullptr for the keyboard
  Steps steps;
  int status;           // how it ends
  // After Ctrl-C the Linux build leaves its last screen; the Windows console
  // gets back what it held before the program (here an empty pane).
  bool windowsGivesBackTheConsole;
  const char* reportHolds;  // with Printer::Path: a line the report must hold
  const char* notUnderWine; // nullptr where the session holds under Wine; otherwise why not
  // With notUnderWine: the .exe still runs the session, ends with the same
  // status and prints a report that holds reportHolds too (the same
  // decision), though some figures differ for that reason.
  bool sameDecisionUnderWine = false;
};

void PrintTo(const Case& session, std::ostream* out) { *out << session.name; }

// --- The sessions ---------------------------------------------------------
const std::string kTarvoFirst = "Enter any key to continue";

Steps tarvoStart() {
  return {showing(kTarvoFirst), keys(" "), at(0, blanks(32) + "TARVO ver. 2.0"), press("Enter"),
          at(4, "     Enter operators name  :")};
}

// The README's TARVO session: three readings at the formation, a step of
// 500 and abandonment at 100 psig, the report printed; a zero step ends it.
Steps tarvoReadmeSession() {
  return tarvoStart() + lines({"Acme"}) + Steps{at(5, "     Enter well/lease name :")} +
         lines({"Smith #1", "", "", "Texas"}) + Steps{at(4, blanks(21) + "Enter source of shut in pressure."), keys("1"),
                                                  at(4, "     Enter depth of production (feet)        :")} +
         lines({"5000", "150", "14.65", "3"}) + Steps{at(1, "Enter pressure (psig) at point No. 1         :")} +
         lines({"3000", "70", "0", "0.7"}) + Steps{at(6, "Enter pressure (psig) at point No. 2         :")} +
         lines({"2500", "70", "1000000", "0.7", "2000", "70", "2000000", "0.7"}) +
         Steps{at(8, "Enter P/Z projection decrements (psi)        :")} + lines({"500"}) +
         Steps{at(10, "Enter abandonment pressure (psig)            :")} + lines({"100"}) +
         Steps{at(16, "Enter any key to continue"), keys(" "), showing("Cumulative mcf at"), keys(" "),
               at(10, blanks(25) + "Do you want a graph (y/n) ?"), keys("n"),
               at(10, blanks(23) + "Do you want a print out (y/n) ?"), keys("y"), at(6, "Enter a zero to exit")} +
         lines({"0"});
}

// The README's BELKO session: three months, a hyperbolic projection of 12
// months, printed; the parameters left as they are, and out.
Steps belkoReadmeSession() {
  return Steps{at(12, "    Enter Any key"), keys("a"), at(18, "    Enter Any key"), keys("b"), at(4, "Enter Operator")} +
         lines({"Acme Oil"}) + Steps{at(6, "Enter well name")} + lines({"Smith #1"}) +
         Steps{at(8, "Enter month of 1st entry (MMM):")} + lines({"JAN", "90", "18.5", "0.05", "0.07", "1500", "0.03",
                                                               "0.875", "1", "0.1"}) +
         Steps{at(4, "Enter number of entry points")} + lines({"3"}) + Steps{at(0, "Enter data point  1 ?")} +
         lines({"1000", "800", "640"}) + Steps{at(16, "Select")} + lines({"1"}) +
         Steps{at(8, "Number of projections")} + lines({"12"}) + Steps{showing("Is a print out desired (Y/N)")} +
         lines({"y"}) + Steps{at(4, blanks(26) + "Select entry to change or n")} + lines({"n"}) +
         Steps{at(16, "Select")} + lines({"0"});
}

// The README's TARVO script, for standard input.
const char* kTarvoScript =
    "  " "Acme\nSmith #1\n\n\nTexas\n" "1" "5000\n150\n14.65\n3\n" "3000\n70\n0\n0.7\n" "2500\n70\n1000000\n0.7\n"
    "2000\n70\n2000000\n0.7\n" "500\n100\n" "  ny" "0\n";

// Up to TARVO's print question, with the well of the README.
Steps tarvoToThePrintQuestion() {
  return tarvoStart() + lines({"Acme", "Smith #1", "", "", "Texas"}) +
         Steps{at(9, blanks(25) + "2-Tubing pressure"), keys("1")} +
         lines({"5000", "150", "14.65", "3", "3000", "70", "0", "0.7", "2500", "70", "1000000", "0.7", "2000", "70",
                "2000000", "0.7", "500", "100"}) +
         Steps{at(16, "Enter any key to continue"), keys(" "), showing("Cumulative mcf at"), keys(" "),
               at(10, blanks(25) + "Do you want a graph (y/n) ?"), keys("n"),
               at(10, blanks(23) + "Do you want a print out (y/n) ?"), keys("y")};
}

// After the printer's notice (whose reason is each system's own), a key
// brings the next pass; a zero step ends it.
Steps afterTheNotice() {
  const std::string notice = "Nothing was printed. Press any key to continue.";
  return Steps{own(notice, notice), keys("k"),
               at(8, "Enter P/Z projection decrements (psi)        :")} +
         lines({"0"});
}

// Ill-conditioned arithmetic, where the last places of exp and pow (MinGW's
// own in the .exe, glibc's in the Linux build) could tip a decision. Every
// pass is printed, so that the report holds every pass's figures.
std::string tarvoHeaderScript(const char* source) { return std::string("  Acme\nW\n\n\nTX\n") + source; }
// A tubing-head point at the depth limit that does not settle, four passes:
// each starts from the first estimate again, so each shows pass 1's figures.
const std::string kUnsettledAtTheDepthLimit =
    tarvoHeaderScript("2n") + "100000\n90.67608\n14.65\n2\n155.64610178885627\n-14.26756\n0\n0.6553077\n" +
    "20\n50\n1000000\n0.66\n" + "500\n100\n  ny" + "500\n100\n  ny" + "500\n100\n  ny" + "500\n100\n  ny" + "0\n";
// 1E+30 and 9E+29 psia: P/Z equal to the last bit on one build, two units
// apart on the other; within four units they are a flat line on both.
const std::string kPzWithinTheLastPlaces = tarvoHeaderScript("1") +
                                           "5000\n105\n14.65\n2\n1e30\n70\n0\n0.65\n9e29\n70\n1000000\n0.65\n" +
                                           "500\n100\n  ny0\n";
const std::string kZOfThreeE16 = tarvoHeaderScript("1") +
                                 "5000\n105\n14.65\n2\n3e16\n70\n0\n0.65\n2e16\n70\n1000000\n0.65\n" +
                                 "500\n100\n  ny0\n";
// Tubing-head and formation sessions whose CSV differs in its last digits
// between the builds; their screens and reports do not.
const std::string kTubingHeadOrdinary = tarvoHeaderScript("2n") + "5000\n150\n14.65\n3\n" +
                                        "1000\n70\n100000\n0.65\n800\n70\n400000\n0.65\n600\n70\n800000\n0.65\n" +
                                        "300\n50\n  ny" + "200\n50\n  ny0\n";
const std::string kFormationAbove3600 = tarvoHeaderScript("1") +
                                        "10000\n244.3\n14.65\n2\n11990\n81\n1821223\n0.784\n" +
                                        "11000\n70\n2000000\n0.784\n500\n100\n  ny0\n";
const char* kZPastADoublesDigits =
    "Z above 1E+12 is shown with more digits than a double holds; its last place is pow's, which differs";

const char* kNoSizeEvents = "Wine's console sends no window-size events";
const char* kHomeEndFromTmux = "Home and End as tmux sends them (ESC[1~, ESC[4~) reach the program empty under Wine";

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"TarvoStartScreens", "tarvo", Printer::None, nullptr, tarvoStart() + lines({""}), 0, false, nullptr, nullptr},
      {"BelkoStartScreens", "belko", Printer::None, nullptr,
       Steps{at(2, blanks(33) + "BELKO"), at(12, "    Enter Any key"), press("Left"), at(5, blanks(33) + "**NOTICE**"),
             press("F5"), at(4, "Enter Operator")} +
           lines({"0"}),
       0, false, nullptr, nullptr},
      {"TarvoReadmeSessionPrintedToAPath", "tarvo", Printer::Path, nullptr, tarvoReadmeSession(), 0, false,
       "               P/Z= 2052                  Cumulative mcf=      2883038\n", nullptr},
      {"BelkoReadmeSessionPrintedToAPath", "belko", Printer::Path, nullptr, belkoReadmeSession(), 0, false,
       "Jan 91 ", nullptr},
      {"TarvoReadmeScriptFromAFilePrintsItsReport", "tarvo", Printer::Path, kTarvoScript, {}, 0, false,
       "               P/Z= 2052                  Cumulative mcf=      2883038\n", nullptr},
      {"TarvoReadmeScriptTypedThroughAPipePrintsItsReport", "tarvo", Printer::Path, {kTarvoScript, true}, {}, 0, false,
       "               P/Z= 2052                  Cumulative mcf=      2883038\n", nullptr},
      {"CtrlCAtAPromptEndsWith130AndGivesTheTerminalBack", "tarvo", Printer::None, nullptr,
       tarvoStart() + Steps{keys("Acme"), at(4, "     Enter operators name  :Acme"), press("C-c")}, 130, true, nullptr,
       nullptr},
      {"AMissingPrinterCommandIsToldAndTheNextPassAsked", "tarvo", Printer::MissingCommand, nullptr,
       tarvoToThePrintQuestion() +
           Steps{own("status 127 (sh: 1: no-such-printer-command: not found)", "status 9009 (command not found)")} +
           afterTheNotice(),
       0, false, nullptr, nullptr},
      {"AnUnwritablePrinterPathIsToldAndTheNextPassAsked", "tarvo", Printer::MissingFolder, nullptr,
       tarvoToThePrintQuestion() + Steps{own("such file or directory", "Path not found (error 3)")} + afterTheNotice(),
       0, false, nullptr, nullptr},
      {"HomeAndEndAsEscHAndEscFEditTheLine", "tarvo", Printer::None, nullptr,
       tarvoStart() + Steps{keys("cme"), keys("\x1b[H"), keys("A"), keys("\x1b[F"), keys(" Gas"),
                            at(4, "     Enter operators name  :Acme Gas")} +
           lines({""}) + Steps{at(5, "     Enter well/lease name :")} + Steps{press("C-c")},
       130, true, nullptr, nullptr},
      {"HomeAndEndFromTmuxEditTheLine", "tarvo", Printer::None, nullptr,
       tarvoStart() + Steps{keys("cme"), press("Home"), keys("A"), press("End"), keys(" Gas"),
                            at(4, "     Enter operators name  :Acme Gas"), press("C-c")},
       130, true, nullptr, kHomeEndFromTmux},
      {"AColumnThatDoesNotSettleShowsTheSameFiguresEveryPass", "tarvo", Printer::Path,
       kUnsettledAtTheDepthLimit.c_str(), {}, 0, false,
       "                    6739         1.132        5968                  0\n", nullptr},
      {"PzWithinTheLastPlacesIsAFlatLine", "tarvo", Printer::Path, kPzWithinTheLastPlaces.c_str(), {}, 0, false,
       "No trend line: P/Z does not change with production.\n", kZPastADoublesDigits, true},
      {"ZOfThreeE16KeepsItsLastDigit", "tarvo", Printer::Path, kZOfThreeE16.c_str(), {}, 0, false,
       "Calculated parameters", kZPastADoublesDigits},
      {"TubingHeadSessionOverTwoPasses", "tarvo", Printer::Path, kTubingHeadOrdinary.c_str(), {}, 0, false,
       "                    1132         0.882        1299             100000\n", nullptr},
      {"FormationPointsAbove3600Psia", "tarvo", Printer::Path, kFormationAbove3600.c_str(), {}, 0, false,
       "Cumulative mcf at  115 psia =      7944301\n", nullptr},
      {"ASmallWindowGetsTheNoticeAndTheDialogueGoesOn", "belko", Printer::None, nullptr,
       Steps{at(12, "    Enter Any key"), resize(60, 20), showing("This window has 60 columns and 20"), resize(80, 25),
             at(12, "    Enter Any key"), keys("a"), at(18, "    Enter Any key"), keys("a"), at(4, "Enter Operator")} +
           lines({"0"}),
       0, false, nullptr, kNoSizeEvents},
  };
  return all;
}

// --- Running a session ----------------------------------------------------
std::string environmentOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool isFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A Unix path as a Windows program names it: Wine's drive Z: is the root.
std::string windowsPath(const std::string& path) {
  std::string out = "Z:";
  for (char c : path) out += c == '/' ? '\\' : c;
  return out;
}

// The whole screen at a checkpoint: every row and where the cursor is.
struct Snapshot {
  std::vector<std::string> rows;
  int cursorRow = -1;
  int cursorColumn = -1;
  bool operator==(const Snapshot&) const = default;
};

std::string shown(const Snapshot& snapshot) {
  std::string all;
  // Appended piece by piece: GCC 12's -O3 -Wrestrict misreads a literal
  // put in front of a temporary string.
  for (size_t r = 0; r < snapshot.rows.size(); ++r) {
    if (r < 10) all += ' ';
    all += std::to_string(r);
    all += '|';
    all += snapshot.rows[r];
    all += '\n';
  }
  all += "cursor at row ";
  all += std::to_string(snapshot.cursorRow);
  all += ", column ";
  all += std::to_string(snapshot.cursorColumn);
  all += '\n';
  return all;
}

Snapshot snapshotOf(TmuxSession& session) {
  Snapshot snapshot;
  snapshot.rows = session.screen();
  snapshot.cursorRow = session.cursorRow();
  snapshot.cursorColumn = session.cursorColumn();
  while (!snapshot.rows.empty() && snapshot.rows.back().empty()) snapshot.rows.pop_back();
  return snapshot;
}

// The screen once it has stayed the same for a moment: the program waits
// for a key.
Snapshot settledSnapshot(TmuxSession& session) {
  Snapshot last = snapshotOf(session);
  const auto end = std::chrono::steady_clock::now() + 10s;
  for (;;) {
    std::this_thread::sleep_for(250ms);
    Snapshot now = snapshotOf(session);
    if (now == last || std::chrono::steady_clock::now() > end) return now;
    last = std::move(now);
  }
}

struct Outcome {
  std::vector<Snapshot> checkpoints;
  Snapshot last;
  int status = -1;
  std::string report;
};

class SessionRun {
 public:
  SessionRun(const Case& session, Build build, const std::string& windowsDir) : case_(session), build_(build) {
    const bool wine = build == Build::Wine;
    const std::string program = wine ? std::string(WINE_RUN) + " " + e2e::quoted(windowsDir + "/" + session.program + ".exe")
                                     : std::string(session.program) == "tarvo" ? TARVO_PROGRAM : BELKO_PROGRAM;
    std::string setting;
    switch (session.printer) {
      case Printer::None:
        break;
      case Printer::Path:
        setting = wine ? windowsPath(reportPath()) : reportPath();
        break;
      case Printer::MissingFolder:
        setting = folder_.path + "/no/such/folder/report.txt";
        if (wine) setting = windowsPath(setting);
        break;
      case Printer::MissingCommand:
        setting = "|no-such-printer-command";
        break;
    }
    const std::string variable = std::string(session.program) == "tarvo" ? "TARVO_PRINTER" : "BELKO_PRINTER";
    const std::string environment = "env " + (setting.empty() ? "-u " + variable : variable + "=" + e2e::quoted(setting));
    const std::string script = folder_.path + "/script";
    if (session.script.text) std::ofstream(script, std::ios::binary) << session.script.text;
    if (!session.script.throughAPipe) {
      command_ = environment + " " + program + (session.script.text ? " < " + script : "");
    } else if (!wine) {
      command_ = "cat " + script + " | " + environment + " " + program;
    } else {
      const std::string exe = windowsPath(windowsDir + "/" + session.program + ".exe");
      command_ = environment + " " + WINE_RUN + " cmd /c " + e2e::quoted("type " + windowsPath(script) + " | " + exe);
    }
  }

  // With the Linux build's outcome, the .exe's checkpoints are held against it.
  Outcome play(const Outcome* linux) {
    Outcome outcome;
    TmuxSession session(command_);
    const auto limit = build_ == Build::Wine ? 30s : 10s;
    size_t checkpoint = 0;
    for (const Step& step : case_.steps) {
      switch (step.kind) {
        case Step::Keys:
          session.type(step.text);
          break;
        case Step::Press:
          session.press(step.text);
          break;
        case Step::Resize:
          session.resize(step.row, std::atoi(step.text.c_str()));
          break;
        case Step::Own: {
          const std::string& text = build_ == Build::Wine ? step.wine : step.text;
          if (!session.waitForText(text, limit)) {
            ADD_FAILURE() << nameOf(build_) << ": the screen never showed [" << text << "]:\n" << session.screenText();
            return outcome;
          }
          break;
        }
        case Step::At:
        case Step::Showing: {
          const bool met = session.waitFor(
              [&](const std::vector<std::string>& rows) {
                if (step.kind == Step::At) return static_cast<int>(rows.size()) > step.row && rows[step.row] == step.text;
                for (const std::string& row : rows)
                  if (row.find(step.text) != std::string::npos) return true;
                return false;
              },
              limit);
          if (!linux) {
            if (!met) {
              ADD_FAILURE() << nameOf(build_) << ": checkpoint " << checkpoint << " never came: "
                            << (step.kind == Step::At ? "row " + std::to_string(step.row) + " reading" : "a row with")
                            << " [" << step.text << "]:\n" << session.screenText();
              return outcome;
            }
            outcome.checkpoints.push_back(settledSnapshot(session));
          } else {
            const Snapshot& expected = linux->checkpoints.at(checkpoint);
            Snapshot actual = snapshotOf(session);
            const auto end = std::chrono::steady_clock::now() + limit;
            while (!(actual == expected) && std::chrono::steady_clock::now() < end) {
              std::this_thread::sleep_for(50ms);
              actual = snapshotOf(session);
            }
            if (!(actual == expected)) {
              ADD_FAILURE() << nameOf(build_) << ": checkpoint " << checkpoint << " (" << step.text
                            << ") differs from the Linux build.\nLinux build:\n" << shown(expected) << nameOf(build_)
                            << ":\n" << shown(actual);
              return outcome;
            }
            outcome.checkpoints.push_back(actual);
          }
          ++checkpoint;
          break;
        }
      }
    }
    outcome.status = session.waitForExit(limit);
    EXPECT_EQ(outcome.status, case_.status) << nameOf(build_) << ":\n" << session.screenText();
    outcome.last = settledSnapshot(session);
    {
      const std::string stty = session.terminalModesAfterExit();
      EXPECT_NE(stty.find(" icanon"), std::string::npos) << nameOf(build_) << ": " << stty;
      EXPECT_NE(stty.find(" echo "), std::string::npos) << nameOf(build_) << ": " << stty;
      EXPECT_EQ(stty.find("-icanon"), std::string::npos) << nameOf(build_) << ": " << stty;
      EXPECT_EQ(stty.find(" -echo "), std::string::npos) << nameOf(build_) << ": " << stty;
      EXPECT_EQ(session.paneFormat("cursor shown=#{cursor_flag} alternate screen=#{alternate_on}"),
                "cursor shown=1 alternate screen=0")
          << nameOf(build_);
    }
    if (case_.printer == Printer::Path) outcome.report = e2e::readFile(reportPath());
    return outcome;
  }

 private:
  std::string reportPath() const { return folder_.path + "/report.txt"; }
  const Case& case_;
  Build build_;
  e2e::ScratchFolder folder_;
  std::string command_;
};

// The session against the Linux program, then against the .exe in
// windowsDir under Wine, held against it.
void expectTheSameOnBothBuilds(const Case& session, const std::string& windowsDir) {
  const Outcome linux = SessionRun(session, Build::Linux, windowsDir).play(nullptr);
  if (::testing::Test::HasFailure()) return;
  if (session.printer == Printer::Path) {
    EXPECT_NE(linux.report.find(session.reportHolds), std::string::npos) << linux.report;
  }

  if (session.notUnderWine && !session.sameDecisionUnderWine) GTEST_SKIP() << "not under Wine: " << session.notUnderWine;
  ASSERT_FALSE(windowsDir.empty()) << "TARVO_BELKO_WINDOWS_DIR names no folder of .exe files (make windows-test sets it)";
  const std::string exe = windowsDir + "/" + session.program + ".exe";
  ASSERT_TRUE(isFile(exe)) << exe << " is not there (make windows builds it)";
  ASSERT_EQ(std::system((std::string(WINE_RUN) + " path > /dev/null").c_str()), 0) << "Wine is not installed";
  if (session.notUnderWine) {
    const Outcome wine = SessionRun(session, Build::Wine, windowsDir).play(nullptr);
    if (::testing::Test::HasFailure()) return;
    EXPECT_NE(wine.report.find(session.reportHolds), std::string::npos) << ".exe under Wine:\n" << wine.report;
    std::cout << "the same decision; figures not compared: " << session.notUnderWine << "\n";
    return;
  }

  const Outcome wine = SessionRun(session, Build::Wine, windowsDir).play(&linux);
  if (::testing::Test::HasFailure()) return;
  EXPECT_EQ(wine.checkpoints.size(), linux.checkpoints.size());
  if (session.windowsGivesBackTheConsole) {
    EXPECT_TRUE(wine.last.rows.empty()) << "the last screen under Wine:\n" << shown(wine.last);
  } else {
    EXPECT_EQ(wine.last, linux.last) << "the last screen\nLinux build:\n" << shown(linux.last) << ".exe under Wine:\n"
                                     << shown(wine.last);
  }
  if (session.printer == Printer::Path) {
    EXPECT_EQ(wine.report, linux.report);
  }
}

class BothBuilds : public ::testing::TestWithParam<Case> {};

TEST_P(BothBuilds, TheSameScreensStatusAndReport) {
  expectTheSameOnBothBuilds(GetParam(), environmentOrEmpty("TARVO_BELKO_WINDOWS_DIR"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, BothBuilds, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --- The installer -------------------------------------------------------
// Run by `make windows-test` in a Wine prefix of its own (tools/wine-run
// session), with TARVO_BELKO_INSTALLER naming the setup program: installed
// silently, both programs taken from where it put them through the
// README's sessions against the Linux build, uninstalled silently, and
// nothing of it left in the prefix.

// A command's standard output and its status.
struct Captured {
  int status = -1;
  std::string output;
};
Captured capture(const std::string& command) {
  Captured captured;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return captured;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) captured.output.append(buffer, n);
  const int status = ::pclose(pipe);
  captured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return captured;
}
Captured underWine(const std::string& arguments) { return capture(std::string(WINE_RUN) + " " + arguments + " 2>/dev/null"); }

bool exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

const Case& caseNamed(const std::string& name) {
  for (const Case& session : cases())
    if (name == session.name) return session;
  throw std::runtime_error("no session " + name);
}

const char* kUninstallKey = "'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarvoBelko'";

TEST(Installer, InstallsBothProgramsThatRunFromThereAndUninstallsLeavingNothing) {
  const std::string installer = environmentOrEmpty("TARVO_BELKO_INSTALLER");
  const std::string prefix = environmentOrEmpty("WINEPREFIX");
  ASSERT_TRUE(isFile(installer)) << "TARVO_BELKO_INSTALLER names no setup program (make windows-test sets it)";
  ASSERT_FALSE(prefix.empty()) << "not in a Wine session of its own (tools/wine-run session)";
  const std::string folder = prefix + "/drive_c/Program Files/TARVO and BELKO";
  const std::string menu = prefix + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TARVO and BELKO";
  const std::string anyOfIt = "find " + e2e::quoted(prefix + "/drive_c") + " -iname '*tarvo*' -o -iname '*belko*'";
  ASSERT_EQ(capture(anyOfIt).output, "") << "the prefix is not fresh";

  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S").status, 0);
  for (const char* file : {"tarvo.exe", "belko.exe", "README.txt", "tarvo.txt", "belko.txt", "LICENSE.txt",
                           "runtime-notices.txt", "uninstall.exe"}) {
    EXPECT_TRUE(isFile(folder + "/" + file)) << file;
  }
  for (const char* entry : {"TARVO.lnk", "BELKO.lnk", "Read me.lnk", "Licences.lnk", "Uninstall.lnk"}) {
    EXPECT_TRUE(isFile(menu + "/" + entry)) << entry;
  }
  // The Apps & features entry, in the registry's 64-bit view, with the
  // version the installed program gives.
  const Captured key = underWine(std::string("reg query ") + kUninstallKey + " /reg:64");
  EXPECT_EQ(key.status, 0) << key.output;
  const std::string version = underWine(e2e::quoted(folder + "/tarvo.exe") + " --version").output;
  ASSERT_EQ(version.rfind("tarvo (tarvo-belko) ", 0), 0u) << version;
  const std::string number = version.substr(20, version.find_first_of("\r\n") - 20);
  for (const std::string& value : std::vector<std::string>{"DisplayName    REG_SZ    TARVO and BELKO",
                                  "DisplayVersion    REG_SZ    " + number,
                                  "Publisher    REG_SZ    The TARVO and BELKO maintainers",
                                  "UninstallString    REG_SZ    \"C:\\Program Files\\TARVO and BELKO\\uninstall.exe\""}) {
    EXPECT_NE(key.output.find(value), std::string::npos) << value << " in\n" << key.output;
  }
  // The guide and the licences as a Windows user reads them.
  const std::string guide = e2e::readFile(folder + "/README.txt");
  EXPECT_NE(guide.find("TARVO and BELKO " + number + " for Windows\r\n"), std::string::npos);
  for (size_t at = guide.find('\n'); at != std::string::npos; at = guide.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && guide[at - 1] == '\r') << "a line of README.txt ends without CR LF: " << guide.substr(0, at);
  }
  EXPECT_NE(e2e::readFile(folder + "/runtime-notices.txt").find("GCC RUNTIME LIBRARY EXCEPTION"), std::string::npos);
  EXPECT_NE(e2e::readFile(folder + "/LICENSE.txt").find("Permission is hereby granted"), std::string::npos);

  if (::testing::Test::HasFailure()) return;
  {
    SCOPED_TRACE("TARVO from where it was installed");
    expectTheSameOnBothBuilds(caseNamed("TarvoReadmeSessionPrintedToAPath"), folder);
  }
  {
    SCOPED_TRACE("BELKO from where it was installed");
    expectTheSameOnBothBuilds(caseNamed("BelkoReadmeSessionPrintedToAPath"), folder);
  }

  // The uninstaller goes on in a copy of itself after it returns: its work
  // is done when the folder has gone.
  EXPECT_EQ(underWine(e2e::quoted(folder + "/uninstall.exe") + " /S").status, 0);
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (exists(folder) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(exists(folder));
  EXPECT_FALSE(exists(menu));
  EXPECT_NE(underWine(std::string("reg query ") + kUninstallKey + " /reg:64").status, 0);
  EXPECT_EQ(capture(anyOfIt).output, "");
}

}  // namespace
