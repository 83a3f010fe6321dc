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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <random>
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

// The README's BELKO script.
const char* kBelkoScript =
    "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n1\n12\ny\nn\n0\n";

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

// A batch file in the prefix's C:\, run by Wine's cmd: command lines
// exactly as a user types them (NSIS's _?= must be unquoted, which no argv
// gives).
Captured batch(const std::string& lines) {
  const std::string prefix = environmentOrEmpty("WINEPREFIX");
  std::string text = "@echo off\r\n";
  for (size_t start = 0; start < lines.size();) {
    const size_t end = lines.find('\n', start);
    text += lines.substr(start, end - start) + "\r\n";
    start = end == std::string::npos ? lines.size() : end + 1;
  }
  std::ofstream(prefix + "/drive_c/installer-test.bat", std::ios::binary) << text;
  return underWine("cmd /c C:\\\\installer-test.bat");
}

const std::string kFolder = "C:\\Program Files\\TARVO and BELKO";

// The Wine user's own folder in the prefix (users/NAME, not users/Public).
std::string userFolder(const std::string& prefix) {
  for (const auto& entry : std::filesystem::directory_iterator(prefix + "/drive_c/users"))
    if (entry.path().filename() != "Public") return entry.path().string();
  return prefix + "/drive_c/users/nobody";
}

// Everything of the programs in the prefix but the examples in the user's
// Documents, which are the user's.
std::string anyOfItIn(const std::string& prefix) {
  return capture("find " + e2e::quoted(prefix + "/drive_c") + " \\( -iname '*tarvo*' -o -iname '*belko*' \\) -not -path " +
                 e2e::quoted("*/Documents/TARVO and BELKO*") + " -not -name installer-test.bat")
      .output;
}

std::string registryValue(const std::string& key, const std::string& name) {
  const Captured value = underWine("reg query " + key + " /v " + name + " /reg:64");
  const std::string marker = name + "    ";
  const size_t at = value.output.find(marker);
  if (value.status != 0 || at == std::string::npos) return "<none>";
  const size_t start = value.output.find("    ", at + marker.size()) + 4;
  return value.output.substr(start, value.output.find_first_of("\r\n", start) - start);
}

// The folder goes with the uninstaller's own file a moment after it ends
// (a running program's file cannot be deleted).
bool goneWithin(const std::string& path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (exists(path) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  return !exists(path);
}

size_t kibibytesIn(const std::string& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return static_cast<size_t>(bytes / 1024);
}

TEST(Installer, InstallsBothProgramsThatRunFromThereAndUninstallsLeavingNothing) {
  const std::string installer = environmentOrEmpty("TARVO_BELKO_INSTALLER");
  const std::string prefix = environmentOrEmpty("WINEPREFIX");
  ASSERT_TRUE(isFile(installer)) << "TARVO_BELKO_INSTALLER names no setup program (make windows-test sets it)";
  ASSERT_FALSE(prefix.empty()) << "not in a Wine session of its own (tools/wine-run session)";
  const std::string folder = prefix + "/drive_c/Program Files/TARVO and BELKO";
  const std::string menu = prefix + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TARVO and BELKO";
  const std::string documents = userFolder(prefix) + "/Documents/TARVO and BELKO";
  ASSERT_EQ(anyOfItIn(prefix), "") << "the prefix is not fresh";

  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S").status, 0);
  for (const char* file : {"tarvo.exe", "belko.exe", "README.txt", "tarvo.txt", "belko.txt", "LICENSE.txt",
                           "runtime-notices.txt", "uninstall.exe", "examples/examples.txt", "examples/tarvo-keys.txt",
                           "examples/belko-keys.txt", "examples/smith-1.csv", "examples/jones-2-export.csv"}) {
    EXPECT_TRUE(isFile(folder + "/" + file)) << file;
  }
  // The examples also where the user can write, and changed there, kept by a reinstall.
  for (const char* file : {"examples.txt", "tarvo-keys.txt", "belko-keys.txt", "smith-1.csv", "jones-2-export.csv"}) {
    EXPECT_EQ(e2e::readFile(documents + "/" + file), e2e::readFile(folder + "/examples/" + file)) << file;
  }
  std::ofstream(documents + "/smith-1.csv", std::ios::binary | std::ios::trunc) << "mine\r\n";
  for (const char* entry :
       {"TARVO.lnk", "BELKO.lnk", "Read me.lnk", "Examples.lnk", "Licence.lnk", "Runtime notices.lnk", "Uninstall.lnk"}) {
    EXPECT_TRUE(isFile(menu + "/" + entry)) << entry;
  }
  const std::string licence = e2e::readFile(menu + "/Licence.lnk"), notices = e2e::readFile(menu + "/Runtime notices.lnk");
  EXPECT_NE(licence.find("LICENSE.txt"), std::string::npos);
  EXPECT_NE(notices.find("runtime-notices.txt"), std::string::npos);
  // The Apps & features entry, in the registry's 64-bit view, with the
  // version the installed program gives and the size of what it holds.
  const Captured key = underWine(std::string("reg query ") + kUninstallKey + " /reg:64");
  EXPECT_EQ(key.status, 0) << key.output;
  const std::string version = underWine(e2e::quoted(folder + "/tarvo.exe") + " --version").output;
  ASSERT_EQ(version.rfind("tarvo (tarvo-belko) ", 0), 0u) << version;
  const std::string number = version.substr(20, version.find_first_of("\r\n") - 20);
  for (const std::string& value : std::vector<std::string>{"DisplayName    REG_SZ    TARVO and BELKO",
                                  "DisplayVersion    REG_SZ    " + number,
                                  "Publisher    REG_SZ    The TARVO and BELKO maintainers",
                                  "UninstallString    REG_SZ    \"C:\\Program Files\\TARVO and BELKO\\uninstall.exe\"",
                                  "QuietUninstallString    REG_SZ    \"C:\\Program Files\\TARVO and BELKO\\uninstall.exe\" /S "
                                  "_?=C:\\Program Files\\TARVO and BELKO"}) {
    EXPECT_NE(key.output.find(value), std::string::npos) << value << " in\n" << key.output;
  }
  const long size = std::strtol(registryValue(kUninstallKey, "EstimatedSize").c_str(), nullptr, 16);
  const long kib = static_cast<long>(kibibytesIn(folder));
  EXPECT_LE(std::labs(size - kib), 16) << "EstimatedSize " << size << " KiB for " << kib << " KiB";
  EXPECT_EQ(registryValue("'HKCU\\Environment'", "Path"), "<none>") << "silent, PATH only with /PATH=1";
  // The setup program and the uninstaller carry the icon and the version, as Windows reads them.
  const std::string helpers = environmentOrEmpty("TARVO_BELKO_WINDOWS_TEST_DIR");
  ASSERT_TRUE(isFile(helpers + "/file_details.exe")) << "TARVO_BELKO_WINDOWS_TEST_DIR names no folder of the test helpers";
  for (const std::string& program : {windowsPath(installer), kFolder + "\\uninstall.exe"}) {
    const std::string details = underWine(helpers + "/file_details.exe " + e2e::quoted(program)).output;
    EXPECT_NE(details.find("ProductVersion=" + number + "\n"), std::string::npos) << program << ":\n" << details;
    EXPECT_NE(details.find("icons=1\n"), std::string::npos) << program << ":\n" << details;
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

  // A reinstall keeps the user's changed example.
  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S").status, 0);
  EXPECT_EQ(e2e::readFile(documents + "/smith-1.csv"), "mine\r\n");

  // Uninstalled as the guide tells a script to: when it returns, the
  // programs, the Start-menu folder and the Apps entry are gone; the
  // folder follows with the uninstaller's own file; nothing is left in
  // %TEMP%, and the examples in Documents stay.
  const Captured uninstalled = batch("\"" + kFolder + "\\uninstall.exe\" /S _?=" + kFolder + "\necho status %ERRORLEVEL%");
  EXPECT_NE(uninstalled.output.find("status 0"), std::string::npos) << uninstalled.output;
  EXPECT_FALSE(exists(folder + "/tarvo.exe"));
  EXPECT_FALSE(exists(folder + "/README.txt"));
  EXPECT_FALSE(exists(menu));
  EXPECT_NE(underWine(std::string("reg query ") + kUninstallKey + " /reg:64").status, 0);
  EXPECT_TRUE(goneWithin(folder, 10s));
  EXPECT_EQ(anyOfItIn(prefix), "");
  EXPECT_EQ(capture("ls -A " + e2e::quoted(userFolder(prefix) + "/Temp")).output, "");
  EXPECT_EQ(e2e::readFile(documents + "/smith-1.csv"), "mine\r\n");
}

// A second install offers and, silent, takes the first one's folder; one
// installed elsewhere replaces the first copy: one folder, one Apps entry,
// one Start-menu folder. PATH: this user's, once, kept by a reinstall,
// taken out by the uninstaller with the rest of the user's Path left.
TEST(Installer, AReinstallKeepsItsFolderAndPathAndLeavesOneCopy) {
  const std::string installer = environmentOrEmpty("TARVO_BELKO_INSTALLER");
  const std::string prefix = environmentOrEmpty("WINEPREFIX");
  ASSERT_TRUE(isFile(installer));
  ASSERT_EQ(anyOfItIn(prefix), "") << "the prefix is not fresh";
  ASSERT_EQ(underWine("reg add HKCU\\\\Environment /v Path /t REG_EXPAND_SZ /d C:\\\\Mine /f").status, 0);
  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S /PATH=1 " + e2e::quoted("/D=C:\\Tools\\TB")).status, 0);
  EXPECT_TRUE(isFile(prefix + "/drive_c/Tools/TB/tarvo.exe"));
  EXPECT_EQ(registryValue("'HKCU\\Environment'", "Path"), "C:\\Mine;C:\\Tools\\TB");
  // On PATH, for a new cmd: the program by its name alone.
  EXPECT_NE(batch("tarvo.exe --version").output.find("tarvo (tarvo-belko) "), std::string::npos);

  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S").status, 0);
  EXPECT_EQ(registryValue(kUninstallKey, "InstallLocation"), "C:\\Tools\\TB");
  EXPECT_FALSE(exists(prefix + "/drive_c/Program Files/TARVO and BELKO"));
  EXPECT_EQ(registryValue("'HKCU\\Environment'", "Path"), "C:\\Mine;C:\\Tools\\TB") << "kept, and not twice";

  // /D= is the last, unquoted, as cmd passes it.
  ASSERT_NE(batch("\"" + windowsPath(installer) + "\" /S /D=C:\\Other place\necho status %ERRORLEVEL%").output.find("status 0"),
            std::string::npos);
  EXPECT_EQ(registryValue(kUninstallKey, "InstallLocation"), "C:\\Other place");
  EXPECT_TRUE(isFile(prefix + "/drive_c/Other place/tarvo.exe"));
  EXPECT_TRUE(goneWithin(prefix + "/drive_c/Tools/TB", 10s)) << "the first copy is uninstalled";
  EXPECT_EQ(registryValue("'HKCU\\Environment'", "Path"), "C:\\Mine;C:\\Other place");
  EXPECT_EQ(capture("ls " + e2e::quoted(prefix + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TARVO and BELKO") +
                    " | wc -l").output,
            "7\n");
  const std::string link = e2e::readFile(prefix + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TARVO and BELKO/TARVO.lnk");
  EXPECT_NE(link.find("Other place"), std::string::npos);

  const Captured uninstalled = batch("\"C:\\Other place\\uninstall.exe\" /S _?=C:\\Other place");
  EXPECT_EQ(uninstalled.status, 0) << uninstalled.output;
  EXPECT_EQ(registryValue("'HKCU\\Environment'", "Path"), "C:\\Mine");
  EXPECT_TRUE(goneWithin(prefix + "/drive_c/Other place", 10s));
  EXPECT_EQ(anyOfItIn(prefix), "");
}

// An uninstall while a program runs from the folder waits for it to end,
// then goes on; NSIS's copy of the uninstaller in %TEMP% (started without
// _?=) is gone after it.
TEST(Installer, AnUninstallWaitsWhileAProgramRunsFromTheFolder) {
  const std::string installer = environmentOrEmpty("TARVO_BELKO_INSTALLER");
  const std::string prefix = environmentOrEmpty("WINEPREFIX");
  ASSERT_TRUE(isFile(installer));
  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S").status, 0);
  const std::string folder = prefix + "/drive_c/Program Files/TARVO and BELKO";
  TmuxSession running(std::string(WINE_RUN) + " " + e2e::quoted(folder + "/tarvo.exe"));
  ASSERT_TRUE(running.waitForText(kTarvoFirst, 30s)) << running.screenText();
  std::thread ender([&running] {
    std::this_thread::sleep_for(3s);
    running.press("C-c");
  });
  const auto started = std::chrono::steady_clock::now();
  const Captured uninstalled = batch("\"" + kFolder + "\\uninstall.exe\" /S _?=" + kFolder + "\necho status %ERRORLEVEL%");
  const auto took = std::chrono::steady_clock::now() - started;
  ender.join();
  EXPECT_NE(uninstalled.output.find("status 0"), std::string::npos) << uninstalled.output;
  EXPECT_GE(took, 3s) << "it went on while TARVO ran";
  EXPECT_TRUE(goneWithin(folder, 10s));

  ASSERT_EQ(underWine(e2e::quoted(installer) + " /S").status, 0);
  EXPECT_EQ(underWine(e2e::quoted(folder + "/uninstall.exe") + " /S").status, 0);
  EXPECT_TRUE(goneWithin(folder, 15s));
  const std::string temp = userFolder(prefix) + "/Temp";
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (capture("ls -A " + e2e::quoted(temp)).output != "" && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(capture("ls -A " + e2e::quoted(temp)).output, "") << "NSIS's copy of the uninstaller is left in %TEMP%";
  EXPECT_EQ(anyOfItIn(prefix), "");
}

// --- Every command line of the Windows texts, run as written ---------------
// The texts as installed (README.txt, tarvo.txt, belko.txt and
// examples\examples.txt, as tools/windows-texts makes them): every line a
// user would type, in cmd and in PowerShell, taken out of them, and each
// block of cmd lines run by Wine's cmd as a batch file from a fresh folder
// holding the example files, in the order of the texts, the programs on
// PATH as the installer's option puts them. The installer is installed by
// the guide's own silent command and uninstalled by its own silent
// uninstall at the end.
struct Command {
  std::string text;
  std::string shell;  // "cmd" or "PowerShell"
  std::string where;  // FILE:LINE
};
using Block = std::vector<Command>;

bool startsACommand(const std::string& line) {
  const size_t blank = line.find(' ');
  const std::string first = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
  const std::string second = rest.substr(0, rest.find(' '));
  for (const char* word : {"tarvo.exe", "belko.exe", "notepad", "cd"})
    if (first == word) return true;
  // Words that begin sentences too: only in a command's shape.
  if (first == "set") return second.find('=') != std::string::npos || second.rfind('"', 0) == 0;
  if (first == "type") return second.find('.') != std::string::npos;
  if (first == "start") return second.rfind('"', 0) == 0 || second.rfind('/', 0) == 0;
  if ((first == "tarvo" || first == "belko") && !rest.empty() &&
      (rest[0] == '-' || rest.substr(0, rest.find(' ')).find('.') != std::string::npos))
    return true;
  return line.rfind("\"C:\\", 0) == 0 || line.rfind("tarvo-belko-", 0) == 0;
}

std::vector<Block> commandBlocks(const std::string& file, const std::string& name) {
  std::vector<Block> blocks;
  Block block;
  std::string shell;
  size_t column = 0;
  int number = 0;
  const auto close = [&] {
    if (!block.empty()) blocks.push_back(block);
    block.clear();
    shell.clear();
  };
  std::istringstream lines(file);
  bool synopsis = false;  // a manual page's NAME and SYNOPSIS show the forms, not commands
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) {
      close();
      continue;
    }
    if (indent == 0 && line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
      synopsis = line == "NAME" || line == "SYNOPSIS";
    if (synopsis) continue;
    const std::string rest = line.substr(indent);
    const std::string where = name + ":" + std::to_string(number);
    bool labelled = false;
    for (const char* label : {"cmd:", "PowerShell:"}) {
      if (indent >= 2 && rest.rfind(label, 0) == 0) {
        shell = std::string(label).substr(0, std::string(label).size() - 1);
        column = line.find_first_not_of(' ', indent + std::string(label).size());
        block.push_back({line.substr(column), shell, where});
        labelled = true;
      }
    }
    if (labelled) continue;
    if (!shell.empty() && indent == column) {
      block.push_back({rest, shell, where});
    } else if (indent >= 4 && startsACommand(rest)) {
      if (!shell.empty()) close();
      block.push_back({rest, "cmd", where});
    } else {
      close();
    }
  }
  close();
  return blocks;
}

// Lines that are not run here, each with the reason: where Wine lacks the
// program, or the program opens a window that waits for its user.
const char* notRunHere(const Command& command) {
  if (command.shell == "PowerShell") return "Wine has no PowerShell";
  if (command.text.rfind("notepad ", 0) == 0) return "Notepad opens a window and waits until it is closed";
  return nullptr;
}

// What the user types to a command of the texts: a typed session where it
// starts one (the README's), the ending answer after a replay, the rest of
// the dialogue after a well file's values.
std::string typedFor(const std::string& command) {
  const bool tarvo = command.find("tarvo.exe") != std::string::npos;
  if (command.find("belko.exe") == std::string::npos && !tarvo) return "";
  if (command.find("-keys.txt") != std::string::npos || command.find("--version") != std::string::npos ||
      command.find("--help") != std::string::npos)
    return "";
  const size_t exe = command.find(".exe");
  const std::string arguments = command.substr(exe + 5 < command.size() ? exe + 5 : command.size());
  const std::string first = arguments.substr(0, arguments.find(' '));
  if (command.find("--load ") != std::string::npos) return tarvo ? "400\n100\n  nn0\n" : "0\n";
  if (first.ends_with(".tarvo") || first.ends_with(".belko")) return "0\n";  // replayed, then ended
  if (first.find("export") != std::string::npos) return "abAcme\nW\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n0\n";
  if (first.ends_with(".csv")) return tarvo ? "  500\n100\n  nn0\n" : "0\n";
  // Typed, without a print-out: no printer is set here.
  std::string typed = tarvo ? kTarvoScript : kBelkoScript;
  const std::string print = tarvo ? "  ny" : "12\ny\n";
  typed.replace(typed.find(print), print.size(), tarvo ? "  nn" : "12\nn\n");
  return typed;
}

TEST(Installer, EveryCommandLineOfTheWindowsTextsRunsAsWritten) {
  const std::string installer = environmentOrEmpty("TARVO_BELKO_INSTALLER");
  const std::string prefix = environmentOrEmpty("WINEPREFIX");
  const std::string stage = environmentOrEmpty("TARVO_BELKO_WINDOWS_STAGE");
  ASSERT_TRUE(isFile(installer));
  ASSERT_TRUE(isFile(stage + "/README.txt")) << "TARVO_BELKO_WINDOWS_STAGE names no folder of the zip's files";
  ASSERT_EQ(anyOfItIn(prefix), "") << "the prefix is not fresh";
  const std::string setup = installer.substr(installer.rfind('/') + 1);
  // The folders the guide's examples name and says must exist.
  for (const char* folder : {"reports", "wells"}) std::filesystem::create_directories(prefix + "/drive_c/" + folder);

  std::vector<std::pair<std::string, std::string>> texts;
  for (const char* name : {"README.txt", "tarvo.txt", "belko.txt", "examples/examples.txt"})
    texts.emplace_back(name, e2e::readFile(stage + "/" + name));
  std::vector<Block> blocks, uninstall;
  for (const auto& [name, text] : texts) {
    ASSERT_FALSE(text.empty()) << name;
    for (const Block& block : commandBlocks(text, name)) {
      const bool uninstalls = block.front().text.find("uninstall.exe") != std::string::npos;
      (uninstalls ? uninstall : blocks).push_back(block);
    }
  }
  // The silent install first, as the guide gives it; its uninstall last.
  std::stable_partition(blocks.begin(), blocks.end(),
                        [](const Block& b) { return b.front().text.rfind("tarvo-belko-", 0) == 0; });
  ASSERT_FALSE(blocks.empty());
  ASSERT_EQ(blocks.front().front().text.rfind("tarvo-belko-", 0), 0u) << "the guide gives no silent install";
  ASSERT_EQ(uninstall.size(), 1u) << "the guide gives no silent uninstall";
  blocks.insert(blocks.end(), uninstall.begin(), uninstall.end());

  size_t run = 0, notRun = 0;
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& block = blocks[k];
    SCOPED_TRACE(block.front().where);
    // What the texts may not hold, whatever runs them.
    for (const Command& command : block) {
      const size_t quotes = static_cast<size_t>(std::count(command.text.begin(), command.text.end(), '"'));
      EXPECT_EQ(quotes % 2, 0u) << command.where << ": a quote left open, a line broken: " << command.text;
      if (command.shell == "cmd") {
        EXPECT_EQ(command.text.find(" #"), std::string::npos) << command.where << ": cmd passes # as an argument";
        if (command.text.rfind("cd ", 0) == 0) {
          EXPECT_EQ(command.text.rfind("cd /d ", 0), 0u) << command.where << ": cd without /d stays on its drive";
        }
      }
    }
    // A fresh folder with the example files (and the downloaded setup).
    const std::string folder = "try" + std::to_string(k);
    const std::string unix = prefix + "/drive_c/" + folder;
    std::filesystem::create_directories(unix);
    for (const auto& entry : std::filesystem::directory_iterator(stage + "/examples"))
      std::filesystem::copy_file(entry.path(), unix + "/" + entry.path().filename().string());
    std::filesystem::copy_file(installer, unix + "/" + setup);
    // Each command in a batch of its own, after the block's settings and
    // changes of folder made before it, with what a user would type to it
    // on standard input.
    std::string settings;
    for (const Command& command : block) {
      SCOPED_TRACE(command.where + ": " + command.text);
      if (const char* why = notRunHere(command)) {
        std::cout << "not run here (" << why << "): " << command.where << ": " << command.text << "\n";
        ++notRun;
        continue;
      }
      ++run;
      std::ofstream(prefix + "/drive_c/installer-test.bat", std::ios::binary | std::ios::trunc)
          << "@echo off\r\ncd /d C:\\" << folder << "\r\n" << settings << command.text
          << "\r\necho [status %ERRORLEVEL%]\r\n";
      if (command.text.rfind("set ", 0) == 0 || command.text.rfind("cd ", 0) == 0) settings += command.text + "\r\n";
      std::ofstream(unix + ".typed", std::ios::binary | std::ios::trunc) << typedFor(command.text);
      const Captured output =
          capture(std::string(WINE_RUN) + " cmd /c C:\\\\installer-test.bat < " + e2e::quoted(unix + ".typed") + " 2>&1");
      const size_t at = output.output.rfind("[status ");
      ASSERT_NE(at, std::string::npos) << output.output;
      EXPECT_EQ(std::atoi(output.output.c_str() + at + 8), 0) << output.output.substr(0, 3000);
      EXPECT_EQ(output.output.find("Can't recognize"), std::string::npos) << output.output;
    }
    if (k == 0) {
      ASSERT_TRUE(isFile(prefix + "/drive_c/Program Files/TARVO and BELKO/tarvo.exe")) << "the guide's install installed nothing";
    }
  }
  EXPECT_GE(run, 20u);
  // What the scripts printed, and the uninstall's end.
  EXPECT_NE(e2e::readFile(prefix + "/drive_c/reports/well.txt").find("Cumulative mcf at  115 psia =      6283140"),
            std::string::npos);
  EXPECT_NE(e2e::readFile(prefix + "/drive_c/reports/belko.txt").find("Smith #1"), std::string::npos);
  EXPECT_TRUE(goneWithin(prefix + "/drive_c/Program Files/TARVO and BELKO", 10s));
  std::cout << run << " command lines run, " << notRun << " not run here\n";
}

}  // namespace

// --- Windows' own habits, against the .exe alone ----------------------------
// Names in any language for every kind of file, /?, a quoted printer
// setting, a UTF-16 script, Esc in a session file, and the notice for a
// print command that stalls.
namespace {

class WindowsBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    windowsDir_ = environmentOrEmpty("TARVO_BELKO_WINDOWS_DIR");
    ASSERT_FALSE(windowsDir_.empty()) << "TARVO_BELKO_WINDOWS_DIR names no folder of .exe files";
    ASSERT_TRUE(isFile(windowsDir_ + "/tarvo.exe")) << "make windows builds it";
  }
  std::string tarvo() const { return std::string(WINE_RUN) + " " + windowsDir_ + "/tarvo.exe"; }
  // A folder in the test's own, made, as Unix and Windows name it.
  std::string made(const std::string& name) const {
    const std::string path = folder_.path + "/" + name;
    EXPECT_EQ(std::system(("mkdir -p " + e2e::quoted(path)).c_str()), 0);
    return path;
  }
  std::string windowsDir_;
  e2e::ScratchFolder folder_;
};

const char* kPzLine = "               P/Z= 2052                  Cumulative mcf=      2883038\n";

size_t count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST_F(WindowsBuild, SessionCsvAndPrinterFilesNamedInAnyLanguage) {
  for (const char* name : {"José", "日本", "my reports"}) {
    SCOPED_TRACE(name);
    const std::string unix = made(name);
    const std::string folder = windowsPath(unix);
    const std::string session = folder + "\\井 1.tarvo", csv = folder + "\\日本 é.csv";
    const std::string printer = "env TARVO_PRINTER=" + e2e::quoted(folder + "\\report é 日本.txt") + " ";
    const e2e::ScriptRun saved = e2e::runWithInput(
        printer + tarvo() + " --save " + e2e::quoted(session) + " --csv=" + e2e::quoted(csv), kTarvoScript);
    ASSERT_EQ(saved.status, 0) << saved.errors;
    EXPECT_EQ(e2e::readFile(unix + "/井 1.tarvo").rfind("# tarvo session file", 0), 0u);
    EXPECT_NE(e2e::readFile(unix + "/日本 é.csv").find("2052"), std::string::npos);
    EXPECT_EQ(count(e2e::readFile(unix + "/report é 日本.txt"), kPzLine), 1u);
    // The saved session replayed by its name: the same report again. The
    // replay stops before the session's ending answer, which is typed.
    const e2e::ScriptRun replayed = e2e::runWithInput(printer + tarvo() + " " + e2e::quoted(session), "0\n");
    EXPECT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_EQ(count(e2e::readFile(unix + "/report é 日本.txt"), kPzLine), 2u);
  }
}

// The README's correction of a saved well, on Windows: saved by the .exe,
// a reading corrected in the file, replayed to the corrected report (the
// same bytes as the Linux build's replay of that file), then gone on with
// in the same file, which both builds then replay whole.
TEST_F(WindowsBuild, TheReadmesCorrectedSessionReplaysAndGoesOn) {
  const std::string unix = made("wells é");
  const std::string session = windowsPath(unix) + "\\w 日本.tarvo";
  const std::string windowsReport = windowsPath(unix) + "\\report.txt";
  const auto printTo = [](const std::string& path) { return "env TARVO_PRINTER=" + e2e::quoted(path) + " "; };
  const e2e::ScriptRun saved =
      e2e::runWithInput(printTo(windowsReport) + tarvo() + " --save " + e2e::quoted(session), kTarvoScript);
  ASSERT_EQ(saved.status, 0) << saved.errors;
  EXPECT_EQ(count(e2e::readFile(unix + "/report.txt"), kPzLine), 1u);
  std::filesystem::remove(unix + "/report.txt");
  std::string file = e2e::readFile(unix + "/w 日本.tarvo");
  const std::string typed = "@point 2 pressure: 2500\n";
  ASSERT_NE(file.find(typed), std::string::npos) << file;
  file.replace(file.find(typed), typed.size(), "@point 2 pressure: 2600\n");
  {
    std::ofstream edited(unix + "/w 日本.tarvo", std::ios::binary | std::ios::trunc);
    edited << file;
  }
  // Replayed, it stops before its ending answer, which is typed.
  const e2e::ScriptRun replayed = e2e::runWithInput(printTo(windowsReport) + tarvo() + " " + e2e::quoted(session), "0\n");
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  const e2e::ScriptRun linux = e2e::runWithInput(
      printTo(unix + "/linux.txt") + TARVO_PROGRAM + " " + e2e::quoted(unix + "/w 日本.tarvo"), "0\n");
  ASSERT_EQ(linux.status, 0) << linux.errors;
  const std::string report = e2e::readFile(unix + "/report.txt");
  EXPECT_EQ(count(report, kPzLine), 0u) << "the corrected reading changes the line";
  EXPECT_EQ(report, e2e::readFile(unix + "/linux.txt"));
  // Gone on with: another pass, kept in the same file.
  const e2e::ScriptRun goneOn =
      e2e::runWithInput(printTo(windowsPath(unix) + "\\gone on.txt") + tarvo() + " --load " + e2e::quoted(session) +
                            " --save " + e2e::quoted(session),
                        "400\n100\n  nn0\n");
  ASSERT_EQ(goneOn.status, 0) << goneOn.errors;
  const std::string kept = e2e::readFile(unix + "/w 日本.tarvo");
  EXPECT_NE(kept.find("@P/Z step: 400\n"), std::string::npos) << kept;
  // Both builds replay the file whole to the same report.
  const e2e::ScriptRun windowsWhole =
      e2e::runWithInput(printTo(windowsPath(unix) + "\\whole.txt") + tarvo() + " " + e2e::quoted(session), "0\n");
  EXPECT_EQ(windowsWhole.status, 0) << windowsWhole.errors;
  const e2e::ScriptRun linuxWhole = e2e::runWithInput(
      printTo(unix + "/linux whole.txt") + TARVO_PROGRAM + " " + e2e::quoted(unix + "/w 日本.tarvo"), "0\n");
  EXPECT_EQ(linuxWhole.status, 0) << linuxWhole.errors;
  EXPECT_EQ(e2e::readFile(unix + "/whole.txt"), e2e::readFile(unix + "/linux whole.txt"));
  EXPECT_EQ(e2e::readFile(unix + "/whole.txt"), e2e::readFile(unix + "/report.txt"));
}

TEST_F(WindowsBuild, MessagesOnARedirectedStandardErrorAreUtf8WithLineFeeds) {
  const std::string missing = windowsPath(folder_.path) + "\\no such\\日本 é.csv";
  const e2e::ScriptRun csv = e2e::runWithInput(tarvo() + " --csv " + e2e::quoted(missing), "");
  EXPECT_EQ(csv.status, 2);
  EXPECT_EQ(csv.errors.rfind("tarvo: the CSV file '" + missing + "' cannot be written: ", 0), 0u) << csv.errors;
  const e2e::ScriptRun usage = e2e::runWithInput(tarvo() + " --café", "");
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.errors.rfind("tarvo: unknown option '--café'\n", 0), 0u) << usage.errors;
  EXPECT_EQ(usage.errors.find('\r'), std::string::npos) << usage.errors;
}

TEST_F(WindowsBuild, MessagesToAConsoleShowTheirCharacters) {
  TmuxSession tmux(tarvo() + " --csv " + e2e::quoted("Z:\\no such\\José 日本.csv") + "; sleep 30");
  EXPECT_TRUE(tmux.waitForText("the CSV file 'Z:\\no such\\José 日本.csv' cannot be written", 30s))
      << tmux.screenText();
}

TEST_F(WindowsBuild, SlashQuestionMarkIsTheHelpWithLineFeeds) {
  const e2e::ScriptRun help = e2e::runWithInput(tarvo() + " '/?'", "");
  EXPECT_EQ(help.status, 0) << help.errors;
  EXPECT_EQ(help.output.rfind("Usage: tarvo", 0), 0u) << help.output;
  EXPECT_EQ(help.output.find('\r'), std::string::npos);
}

TEST_F(WindowsBuild, APrinterSettingInDoubleQuotesHasThemTakenOff) {
  const std::string unix = made("my reports");
  const std::string setting = "\"" + windowsPath(unix) + "\\q.txt\"";
  const e2e::ScriptRun run =
      e2e::runWithInput("env TARVO_PRINTER=" + e2e::quoted(setting) + " " + tarvo(), kTarvoScript);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(count(e2e::readFile(unix + "/q.txt"), kPzLine), 1u);
}

// The README's script as Notepad saves it as "Unicode" (and big-endian):
// CR LF line ends, a byte-order mark.
std::string utf16(const std::string& ascii, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  auto unit = [&](char c) { out += little ? std::string{c, '\0'} : std::string{'\0', c}; };
  for (char c : ascii) {
    if (c == '\n') unit('\r');
    unit(c);
  }
  return out;
}

TEST_F(WindowsBuild, AScriptInUtf16IsReadAsItsText) {
  for (const bool little : {true, false}) {
    SCOPED_TRACE(little ? "UTF-16 LE" : "UTF-16 BE");
    const std::string unix = made(little ? "le" : "be");
    const e2e::ScriptRun run = e2e::runWithInput(
        "env TARVO_PRINTER=" + e2e::quoted(windowsPath(unix) + "\\r.txt") + " " + tarvo(), utf16(kTarvoScript, little));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(count(e2e::readFile(unix + "/r.txt"), kPzLine), 1u);
  }
}

// --- CSV files for Excel ----------------------------------------------------
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The .exe writes --csv with UTF-8's byte order mark, for Excel, and
// otherwise the Linux build's bytes; a dialogue that wrote no table leaves
// the file empty.
TEST_F(WindowsBuild, CsvFilesBeginWithAByteOrderMarkAndHoldTheLinuxBuildsBytes) {
  struct Run {
    const char* program;
    const char* variable;
    const char* script;
    const char* endsAtOnce;
  };
  for (const Run& run : {Run{"tarvo", "TARVO_PRINTER", kTarvoScript, "  \n"},
                         Run{"belko", "BELKO_PRINTER", kBelkoScript, "ab0\n"}}) {
    SCOPED_TRACE(run.program);
    const std::string unix = made(std::string(run.program) + " é");
    const std::string linuxProgram = std::string(run.program) == "tarvo" ? TARVO_PROGRAM : BELKO_PROGRAM;
    const std::string exe = std::string(WINE_RUN) + " " + windowsDir_ + "/" + run.program + ".exe";
    const std::string printer = std::string("env ") + run.variable + "=";
    const e2e::ScriptRun linux = e2e::runWithInput(
        printer + e2e::quoted(unix + "/linux.txt") + " " + linuxProgram + " --csv " + e2e::quoted(unix + "/linux.csv"),
        run.script);
    const e2e::ScriptRun windows = e2e::runWithInput(printer + e2e::quoted(windowsPath(unix) + "\\w.txt") + " " + exe +
                                                         " --csv " + e2e::quoted(windowsPath(unix) + "\\w 日本.csv"),
                                                     run.script);
    ASSERT_EQ(linux.status, 0) << linux.errors;
    ASSERT_EQ(windows.status, 0) << windows.errors;
    const std::string table = e2e::readFile(unix + "/linux.csv");
    ASSERT_NE(table.find("Acme"), std::string::npos);
    EXPECT_TRUE(e2e::readFile(unix + "/w 日本.csv") == kByteOrderMark + table) << e2e::readFile(unix + "/w 日本.csv");
    const e2e::ScriptRun none =
        e2e::runWithInput(exe + " --csv " + e2e::quoted(windowsPath(unix) + "\\none.csv"), run.endsAtOnce);
    EXPECT_EQ(none.status, 0) << none.errors;
    // Nothing written: no file made, and so no mark.
    EXPECT_FALSE(isFile(unix + "/none.csv"));
  }
}

// A field of the examples, each program's: the .exe's reserves table is the
// Linux build's, on standard output and in --csv OUT (and BELKO's profile
// beside it), each behind the mark; its status and faults are the same.
// Both run in the examples' folder with the files named as there, so that
// the source column names them alike.
TEST_F(WindowsBuild, AFieldsTablesAreTheLinuxBuildsBehindTheMark) {
  struct Field {
    const char* program;
    const char* deck;
    const char* wells;
    bool profile;
  };
  for (const Field& field : {Field{"belko", "field-deck.csv", "lease-export.csv", true},
                             Field{"tarvo", "gas-deck.csv", "gas-field.csv", false}}) {
    SCOPED_TRACE(field.program);
    const std::string unix = made(std::string(field.program) + " field é");
    const std::string linuxProgram = std::string(field.program) == "tarvo" ? TARVO_PROGRAM : BELKO_PROGRAM;
    const std::string exe = std::string(WINE_RUN) + " " + windowsDir_ + "/" + field.program + ".exe";
    const std::string arguments = std::string(" --field --economics ") + field.deck + " " + field.wells;
    const std::string here = "cd " + e2e::quoted(EXAMPLES_FOLDER) + " && ";
    const e2e::ScriptRun linux = e2e::runWithInput(here + linuxProgram + arguments, "");
    const e2e::ScriptRun windows = e2e::runWithInput(here + exe + arguments, "");
    ASSERT_NE(linux.output.find("Total,"), std::string::npos) << linux.errors;
    EXPECT_EQ(windows.status, linux.status) << windows.errors;
    EXPECT_EQ(windows.errors, linux.errors);
    EXPECT_TRUE(windows.output == kByteOrderMark + linux.output) << windows.output;

    const e2e::ScriptRun linuxFile =
        e2e::runWithInput(here + linuxProgram + arguments + " --csv " + e2e::quoted(unix + "/linux.csv"), "");
    const e2e::ScriptRun windowsFile = e2e::runWithInput(
        here + exe + arguments + " --csv " + e2e::quoted(windowsPath(unix) + "\\w 日本.csv"), "");
    EXPECT_EQ(linuxFile.status, linux.status) << linuxFile.errors;
    EXPECT_EQ(windowsFile.status, linux.status) << windowsFile.errors;
    EXPECT_EQ(e2e::readFile(unix + "/linux.csv"), linux.output);
    const std::string table = e2e::readFile(unix + "/w 日本.csv");
    EXPECT_EQ(table.rfind(kByteOrderMark, 0), 0u) << table;
    EXPECT_TRUE(table == kByteOrderMark + linux.output) << table;
    if (field.profile) {
      const std::string profile = e2e::readFile(unix + "/linux-profile.csv");
      ASSERT_NE(profile.find("month,"), std::string::npos) << profile;
      EXPECT_TRUE(e2e::readFile(unix + "/w 日本-profile.csv") == kByteOrderMark + profile);
    }
  }
}

// A spreadsheet's round trip: the .exe's table opened by LibreOffice's CSV
// filter (UTF-8, comma, double quotes) with its mark taken off and the
// accents whole, saved again as CSV, and read back by the .exe as a well
// file to the report the typed well gave. What it cannot show is Excel's
// own rule, a file without the mark read as the ANSI code page: no reader
// here has it.
TEST_F(WindowsBuild, ATableSavedAgainByASpreadsheetIsReadBackByTheExe) {
  const std::string unix = made("sheet");
  const std::string exe = std::string(WINE_RUN) + " " + windowsDir_ + "/tarvo.exe";
  const e2e::ScriptRun typed = e2e::runWithInput("env TARVO_PRINTER=" + e2e::quoted(windowsPath(unix) + "\\typed.txt") +
                                                     " " + exe + " --csv " + e2e::quoted(windowsPath(unix) + "\\w.csv"),
                                                 kTarvoScript);
  ASSERT_EQ(typed.status, 0) << typed.errors;
  ASSERT_EQ(e2e::readFile(unix + "/w.csv").rfind(kByteOrderMark, 0), 0u);
  const e2e::ScriptRun sheet = e2e::runWithInput(
      "cd " + e2e::quoted(unix) + " && mkdir saved && soffice -env:UserInstallation=file://" + unix +
          "/profile --headless --infilter=CSV:44,34,76 --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
          "--outdir saved w.csv",
      "");
  ASSERT_EQ(sheet.status, 0) << "LibreOffice (soffice, tools/install-deps windows-test) did not convert: " << sheet.errors;
  const std::string saved = e2e::readFile(unix + "/saved/w.csv");
  EXPECT_EQ(saved.rfind("operator,Acme", 0), 0u) << saved.substr(0, 40);
  EXPECT_NE(saved.find("formation temperature (°F),150"), std::string::npos) << saved;
  const e2e::ScriptRun read = e2e::runWithInput("env TARVO_PRINTER=" + e2e::quoted(windowsPath(unix) + "\\read.txt") +
                                                    " " + exe + " " + e2e::quoted(windowsPath(unix) + "\\saved\\w.csv"),
                                                "  500\n100\n  ny0\n");
  ASSERT_EQ(read.status, 0) << read.errors;
  EXPECT_EQ(count(e2e::readFile(unix + "/read.txt"), kPzLine), 1u);
  EXPECT_EQ(e2e::readFile(unix + "/read.txt"), e2e::readFile(unix + "/typed.txt"));
}

// A folder typed in cmd as `--svg "...\My wells\"`: Windows' rules make the
// last backslash a quote of the name, and the .exe takes the folder meant.
TEST_F(WindowsBuild, AFolderEndingInBackslashQuoteIsTheFolder) {
  const std::string unix = made("My wells");
  std::ofstream(folder_.path + "/keys.txt", std::ios::binary) << kBelkoScript;
  std::ofstream(folder_.path + "/svg.bat", std::ios::binary)
      << "@set BELKO_PRINTER=" << windowsPath(folder_.path) << "\\r.txt\r\n"
      << "@" << windowsPath(windowsDir_) << "\\belko.exe --svg \"" << windowsPath(unix) << "\\\" < "
      << windowsPath(folder_.path) << "\\keys.txt > nul\r\n";
  const e2e::ScriptRun run =
      e2e::runWithInput(std::string(WINE_RUN) + " cmd /c " + e2e::quoted(windowsPath(folder_.path) + "\\svg.bat"), "");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_TRUE(isFile(unix + "/Smith #1-projection-1.svg")) << run.output << run.errors;
  // Given as one argument, as Windows hands it on, with a name in any language.
  const std::string jose = made("José 日本");
  const e2e::ScriptRun named = e2e::runWithInput(
      "env BELKO_PRINTER=" + e2e::quoted(windowsPath(folder_.path) + "\\r.txt") + " " + WINE_RUN + " " + windowsDir_ +
          "/belko.exe --svg " + e2e::quoted(windowsPath(jose) + "\""),
      kBelkoScript);
  EXPECT_EQ(named.status, 0) << named.errors;
  EXPECT_TRUE(isFile(jose + "/Smith #1-projection-1.svg")) << named.errors;
}

// --- What Windows reads from the .exe files ---------------------------------
// The version resource as GetFileVersionInfoW reads it, from the project's
// one version (the one --version gives), and an icon as ExtractIconExW
// finds it; objdump sees the .rsrc section.
TEST_F(WindowsBuild, BothProgramsCarryTheirVersionDetailsAndAnIcon) {
  const std::string helpers = environmentOrEmpty("TARVO_BELKO_WINDOWS_TEST_DIR");
  ASSERT_TRUE(isFile(helpers + "/file_details.exe")) << "TARVO_BELKO_WINDOWS_TEST_DIR names no folder of the test helpers";
  struct Program {
    const char* name;
    const char* description;
  };
  for (const Program& program : {Program{"tarvo", "TARVO, gas-well analysis by the P/Z method"},
                                 Program{"belko", "BELKO, oil-well decline and economics"}}) {
    SCOPED_TRACE(program.name);
    const std::string exe = windowsDir_ + "/" + program.name + ".exe";
    const e2e::ScriptRun sections = e2e::runWithInput("x86_64-w64-mingw32-objdump -h " + e2e::quoted(exe), "");
    EXPECT_NE(sections.output.find(" .rsrc "), std::string::npos) << sections.output;
    const e2e::ScriptRun version = e2e::runWithInput(std::string(WINE_RUN) + " " + exe + " --version", "");
    const std::string number = version.output.substr(version.output.rfind(' ') + 1);
    ASSERT_EQ(number.back(), '\n');
    const std::string plain = number.substr(0, number.size() - 1);
    const e2e::ScriptRun details =
        e2e::runWithInput(std::string(WINE_RUN) + " " + helpers + "/file_details.exe " + e2e::quoted(windowsPath(exe)), "");
    ASSERT_EQ(details.status, 0) << details.errors;
    EXPECT_EQ(details.output, "CompanyName=The TARVO and BELKO maintainers\n"
                              "FileDescription=" + std::string(program.description) + "\n"
                              "FileVersion=" + plain + "\n"
                              "LegalCopyright=Copyright © 2026 The TARVO and BELKO maintainers\n"
                              "ProductName=TARVO and BELKO\n"
                              "ProductVersion=" + plain + "\n"
                              "fixed=" + plain + ".0\n"
                              "icons=1\n");
  }
}

// The console window is titled with the program's name, not its path.
TEST_F(WindowsBuild, TheConsoleWindowIsTitledWithTheProgramsName) {
  for (const char* program : {"tarvo", "belko"}) {
    SCOPED_TRACE(program);
    TmuxSession tmux(std::string(WINE_RUN) + " " + windowsDir_ + "/" + program + ".exe; sleep 30");
    const std::string title = std::string(program) == "tarvo" ? "TARVO" : "BELKO";
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) { return tmux.paneFormat("#{pane_title}") == title; },
                             30s))
        << "[" << tmux.paneFormat("#{pane_title}") << "]";
    tmux.press("C-c");
  }
}

// --- Files as Excel and Notepad save them ----------------------------------
// A file's text with a byte order mark and CR LF line ends ("CSV UTF-8",
// Notepad's "UTF-8 with BOM"), or as UTF-16 with its mark (Notepad's
// "Unicode", little- and big-endian), made with iconv.
struct Encoding {
  const char* name;
  const char* iconv;  // nullptr: UTF-8 with its mark
  const char* mark;
};
const Encoding kEncodings[] = {{"UTF-8 with a mark, CR LF", nullptr, "\xEF\xBB\xBF"},
                               {"UTF-16 LE, CR LF", "UTF-16LE", "\xFF\xFE"},
                               {"UTF-16 BE, CR LF", "UTF-16BE", "\xFE\xFF"}};

std::string saved(const std::string& text, const Encoding& encoding, const std::string& folder) {
  std::string crlf;
  for (char c : text) {
    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
    crlf += c;
  }
  if (!encoding.iconv) return encoding.mark + crlf;
  const std::string plain = folder + "/plain.txt";
  std::ofstream(plain, std::ios::binary | std::ios::trunc) << crlf;
  const e2e::ScriptRun converted =
      e2e::runWithInput("iconv -f UTF-8 -t " + std::string(encoding.iconv) + " " + e2e::quoted(plain), "");
  return encoding.mark + converted.output;
}

// One file loaded by both builds in each encoding: the .exe's report is
// the Linux build's report of the plain file, byte for byte, and so is the
// Linux build's of the same encoded file.
void expectTheSameFromEveryEncoding(const std::string& windowsDir, const e2e::ScratchFolder& scratch, const char* program,
                                    const std::string& text, const char* extension, const std::string& typed,
                                    size_t encodings = std::size(kEncodings)) {
  const std::string variable = std::string(program) == "tarvo" ? "TARVO_PRINTER" : "BELKO_PRINTER";
  const std::string linuxProgram = std::string(program) == "tarvo" ? TARVO_PROGRAM : BELKO_PROGRAM;
  const std::string folder = scratch.path + "/" + program + extension;
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/plain" + extension, std::ios::binary) << text;
  const e2e::ScriptRun plain = e2e::runWithInput(
      "env " + variable + "=" + e2e::quoted(folder + "/plain.report") + " " + linuxProgram + " " +
          e2e::quoted(folder + "/plain" + extension),
      typed);
  ASSERT_EQ(plain.status, 0) << plain.errors;
  const std::string report = e2e::readFile(folder + "/plain.report");
  ASSERT_FALSE(report.empty());
  for (size_t k = 0; k < encodings; ++k) {
    const Encoding& encoding = kEncodings[k];
    SCOPED_TRACE(encoding.name);
    const std::string name = std::string("w ") + encoding.name + extension;
    std::ofstream(folder + "/" + name, std::ios::binary) << saved(text, encoding, folder);
    const e2e::ScriptRun windows = e2e::runWithInput(
        "env " + variable + "=" + e2e::quoted(windowsPath(folder) + "\\" + encoding.name + ".exe.report") + " " +
            WINE_RUN + " " + windowsDir + "/" + program + ".exe " + e2e::quoted(windowsPath(folder) + "\\" + name),
        typed);
    EXPECT_EQ(windows.status, 0) << windows.errors;
    EXPECT_TRUE(e2e::readFile(folder + "/" + encoding.name + ".exe.report") == report) << ".exe under Wine";
    const e2e::ScriptRun linux = e2e::runWithInput(
        "env " + variable + "=" + e2e::quoted(folder + "/" + encoding.name + ".report") + " " + linuxProgram + " " +
            e2e::quoted(folder + "/" + name),
        typed);
    EXPECT_EQ(linux.status, 0) << linux.errors;
    EXPECT_TRUE(e2e::readFile(folder + "/" + encoding.name + ".report") == report) << "Linux build";
  }
}

// A well file as Excel's "CSV UTF-8" and Notepad's "Unicode" save it: the
// one --csv wrote, loaded to the main menu, then a projection printed.
TEST_F(WindowsBuild, BelkosWellFileWithAMarkOrInUtf16IsReadAsTheLinuxBuildReadsItsText) {
  const e2e::ScriptRun written =
      e2e::runWithInput("env BELKO_PRINTER=/dev/null " + std::string(BELKO_PROGRAM) + " --csv " +
                            e2e::quoted(folder_.path + "/written.csv"),
                        kBelkoScript);
  ASSERT_EQ(written.status, 0) << written.errors;
  expectTheSameFromEveryEncoding(windowsDir_, folder_, "belko", e2e::readFile(folder_.path + "/written.csv"), ".csv",
                                 "1\n12\ny\nn\n0\n");
}

// The same for TARVO's well file, the README's example, with the mark (no
// reader here takes a well file in UTF-16 yet).
TEST_F(WindowsBuild, TarvosWellFileWithAMarkIsReadAsTheLinuxBuildReadsItsText) {
  expectTheSameFromEveryEncoding(windowsDir_, folder_, "tarvo", e2e::readFile(std::string(EXAMPLES_FOLDER) + "/smith-1.csv"),
                                 ".csv", "  500\n100\n  ny0\n", 1);
}

// A session file as Notepad saves it after a correction, named alone.
TEST_F(WindowsBuild, TarvosSessionFileWithAMarkOrInUtf16IsReplayedAsTheLinuxBuildReplaysItsText) {
  const e2e::ScriptRun savedSession =
      e2e::runWithInput("env TARVO_PRINTER=/dev/null " + std::string(TARVO_PROGRAM) + " --save " +
                            e2e::quoted(folder_.path + "/saved.tarvo"),
                        kTarvoScript);
  ASSERT_EQ(savedSession.status, 0) << savedSession.errors;
  expectTheSameFromEveryEncoding(windowsDir_, folder_, "tarvo", e2e::readFile(folder_.path + "/saved.tarvo"), ".tarvo",
                                 "0\n");
}

// --- Random wells: the same pictures and reports from both builds ---------
std::string answerLines(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& value : values) out += value + "\n";
  return out;
}

struct Well {
  std::string name;     // the folder of its files
  const char* program;  // "tarvo" or "belko"
  std::string keys;
};

// A fixed seed: the same wells every run. Plausible readings, falling
// pressures and declining months, and wells whose charts reach far down a
// logarithmic axis, where its ends are powers of ten written in full.
std::vector<Well> randomWells() {
  std::mt19937 engine(32);
  const auto between = [&engine](double low, double high) {
    return low + (high - low) * (static_cast<double>(engine()) / static_cast<double>(std::mt19937::max()));
  };
  const auto whole = [](double value) { return std::to_string(std::lround(value)); };
  std::vector<Well> wells;
  for (int k = 0; k < 8; ++k) {
    const int count = 2 + static_cast<int>(engine() % 7);
    double psig = between(2000, 6000), mcf = 0;
    std::string keys = "  " + answerLines({"Operator " + std::to_string(k), "Well " + std::to_string(k), "", "", "TX"}) +
                       "1" + answerLines({"5000", "150", "14.65", std::to_string(count)});
    for (int point = 0; point < count; ++point) {
      keys += answerLines({whole(psig), "70", whole(mcf), "0.7"});
      psig *= between(0.75, 0.97);
      mcf += between(1e4, 5e6);
    }
    keys += answerLines({k % 2 ? "250" : "500", k % 3 ? "100" : "300"}) + "  ny" + answerLines({"0"});
    wells.push_back({"tarvo-" + std::to_string(k), "tarvo", keys});
  }
  std::vector<std::vector<std::string>> months = {{"1000", "10", "1"}, {"1000", "1", "0.001"}, {"20000", "100", "1", "1"}};
  for (int k = 0; k < 6; ++k) {
    std::vector<std::string> these;
    double rate = between(50, 20000);
    for (int count = 4 + static_cast<int>(engine() % 30); count > 0; --count) {
      these.push_back(whole(std::max(1.0, rate * between(0.8, 1.2))));
      rate *= between(0.85, 1.0);
    }
    months.push_back(these);
  }
  for (size_t k = 0; k < months.size(); ++k) {
    std::string keys = "ab" + answerLines({"Oil Co " + std::to_string(k), "Lease " + std::to_string(k), "JAN", "90",
                                           "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1", "0.1",
                                           std::to_string(months[k].size())}) +
                       answerLines(months[k]) + answerLines({"1", "12", "y", "n", "2", "24", "n", "n", "3", "1", "y", "n", "0"});
    wells.push_back({"belko-" + std::to_string(k), "belko", keys});
  }
  return wells;
}

// Every file a well's run made in its folder, by name.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = e2e::readFile(entry.path().string());
  return files;
}

TEST_F(WindowsBuild, RandomWellsGiveTheSamePicturesAndReportsOnBothBuilds) {
  size_t pictures = 0;
  for (const Well& well : randomWells()) {
    SCOPED_TRACE(well.name);
    const std::string linux = made("linux/" + well.name), windows = made("windows/" + well.name);
    const std::string variable = std::string(well.program) == "tarvo" ? "TARVO_PRINTER" : "BELKO_PRINTER";
    const std::string linuxProgram = std::string(well.program) == "tarvo" ? TARVO_PROGRAM : BELKO_PROGRAM;
    const e2e::ScriptRun onLinux = e2e::runWithInput(
        "env " + variable + "=" + e2e::quoted(linux + "/report.txt") + " " + linuxProgram + " --svg " + e2e::quoted(linux),
        well.keys);
    const e2e::ScriptRun onWindows = e2e::runWithInput(
        "env " + variable + "=" + e2e::quoted(windowsPath(windows) + "\\report.txt") + " " + WINE_RUN + " " +
            windowsDir_ + "/" + well.program + ".exe --svg " + e2e::quoted(windowsPath(windows)),
        well.keys);
    ASSERT_EQ(onLinux.status, 0) << onLinux.errors;
    EXPECT_EQ(onWindows.status, 0) << onWindows.errors;
    const auto expected = filesIn(linux), actual = filesIn(windows);
    ASSERT_GT(expected.count("report.txt"), 0u);
    for (const auto& [name, bytes] : expected) {
      if (name.ends_with(".svg")) ++pictures;
      const auto found = actual.find(name);
      if (found == actual.end()) {
        ADD_FAILURE() << "the .exe made no " << name;
        continue;
      }
      EXPECT_TRUE(found->second == bytes) << name << " differs between the builds";
    }
    EXPECT_EQ(actual.size(), expected.size());
  }
  EXPECT_GE(pictures, 30u);
}

// The steps of a session typed in tmux, each checkpoint waited for.
bool drive(TmuxSession& session, const Steps& steps) {
  for (const Step& step : steps) {
    if (step.kind == Step::Keys) session.type(step.text);
    if (step.kind == Step::Press) session.press(step.text);
    if (step.kind == Step::At || step.kind == Step::Showing) {
      const bool met = session.waitFor(
          [&](const std::vector<std::string>& rows) {
            if (step.kind == Step::At) return static_cast<int>(rows.size()) > step.row && rows[step.row] == step.text;
            for (const std::string& row : rows)
              if (row.find(step.text) != std::string::npos) return true;
            return false;
          },
          30s);
      if (!met) {
        ADD_FAILURE() << "never came: [" << step.text << "]:\n" << session.screenText();
        return false;
      }
    }
  }
  return true;
}

TEST_F(WindowsBuild, EscIsSavedAsEsc) {
  const std::string session = windowsPath(folder_.path) + "\\w.tarvo";
  TmuxSession tmux("env -u TARVO_PRINTER " + tarvo() + " --save " + e2e::quoted(session));
  ASSERT_TRUE(drive(tmux, Steps{showing(kTarvoFirst), press("Escape"), at(0, blanks(32) + "TARVO ver. 2.0"),
                                press("C-c")}));
  EXPECT_EQ(tmux.waitForExit(30s), 130);
  const std::string saved = e2e::readFile(folder_.path + "/w.tarvo");
  EXPECT_NE(saved.find("# Enter any key to continue\n@disclaimer: <Esc>\n"), std::string::npos) << saved;
}

// BELKO's decline chart in the Windows console: after the fits, before the
// menu, and after a projection's totals, before its print question; a key
// brings each text screen back.
TEST_F(WindowsBuild, BelkosChartShowsAtBothPlacesInTheConsole) {
  TmuxSession tmux("env -u BELKO_PRINTER " + std::string(WINE_RUN) + " " + windowsDir_ + "/belko.exe --chart");
  const Steps steps =
      Steps{at(12, "    Enter Any key"), keys("a"), at(18, "    Enter Any key"), keys("b"), at(4, "Enter Operator")} +
      lines({"Acme Oil"}) + Steps{at(6, "Enter well name")} + lines({"Smith #1"}) +
      Steps{at(8, "Enter month of 1st entry (MMM):")} +
      lines({"JAN", "90", "18.5", "0.05", "0.07", "1500", "0.03", "0.875", "1", "0.1"}) +
      Steps{at(4, "Enter number of entry points")} + lines({"3"}) + Steps{at(0, "Enter data point  1 ?")} +
      lines({"1000", "800", "640"}) +
      Steps{at(1, "Decline curves"), showing("Bbls. a month"), keys(" "), at(16, "Select")} + lines({"1"}) +
      Steps{at(8, "Number of projections")} + lines({"12"}) +
      Steps{at(1, "Hyperbolic projection"), showing("Bbls. a month"), keys(" "), showing("Is a print out desired (Y/N)")} +
      lines({"n", "n"}) + Steps{at(16, "Select")} + lines({"0"});
  ASSERT_TRUE(drive(tmux, steps));
  EXPECT_EQ(tmux.waitForExit(30s), 0);
}

// `more` reads a screenful and waits for a key that never comes: ended
// after the (shortened) wait, the notice says how much it took, and the
// key typed after it is the dialogue's.
TEST_F(WindowsBuild, APrintCommandThatStallsIsToldWhatItTookAndTheNextKeyCounts) {
  const std::string report = windowsPath(folder_.path) + "\\more.txt";
  TmuxSession tmux("env TARVO_BELKO_PRINT_WAIT=3 TARVO_PRINTER=" + e2e::quoted("|more > " + report) + " " + tarvo());
  ASSERT_TRUE(drive(tmux, tarvoToThePrintQuestion() + Steps{showing("Press any key to continue.")}));
  const std::string notice = tmux.screenText();
  EXPECT_NE(notice.find("it did not take the report within 3 seconds"), std::string::npos) << notice;
  EXPECT_NE(notice.find("It took "), std::string::npos) << notice;
  EXPECT_NE(notice.find("some of it may have been printed."), std::string::npos) << notice;
  EXPECT_EQ(notice.find("Nothing was printed"), std::string::npos) << notice;
  EXPECT_FALSE(e2e::readFile(folder_.path + "/more.txt").empty()) << "more wrote its first screenful";
  ASSERT_TRUE(drive(tmux, Steps{keys("k"), at(8, "Enter P/Z projection decrements (psi)        :")} + lines({"0"})));
  EXPECT_EQ(tmux.waitForExit(30s), 0);
}

}  // namespace

// --- The default printer through Windows' own printing ------------------------
namespace {

// The words of a text, one blank between them.
std::string words(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= ' ') {  // blanks, line ends and the set-up command's bytes
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The words of each page a report's form feeds make, empty pages left out.
std::vector<std::string> formFeedPages(const std::string& report) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (;;) {
    const size_t end = report.find('\f', start);
    std::string page = words(report.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!page.empty()) pages.push_back(std::move(page));
    if (end == std::string::npos) return pages;
    start = end + 1;
  }
}

// What the spooler wrote to the file, once it holds the end (it writes it
// when the job ends, a moment after the program has).
std::string spooled(const std::string& path, const std::string& end) {
  std::string bytes;
  for (int tries = 0; tries < 50 && bytes.rfind(end) == std::string::npos; ++tries) {
    std::this_thread::sleep_for(100ms);
    bytes = e2e::readFile(path);
  }
  return bytes;
}

// A CSV file held open as Excel holds a workbook's (shared for reading
// only): held before the run, it is refused at once with that reason; held
// from the middle of the run, the new tables cannot be put in place and are
// kept beside it as "NAME (unsaved).csv", told with that reason, status 1;
// the old file is as it was either way. Wine keeps Windows' sharing rules
// for opening and for replacing a file; how far it keeps them beyond that
// (other programs' own modes) is not proven here.
TEST_F(WindowsBuild, ACsvFileHeldOpenByAnotherProgramIsToldAndTheTablesKept) {
  const std::string helpers = environmentOrEmpty("TARVO_BELKO_WINDOWS_TEST_DIR");
  ASSERT_TRUE(isFile(helpers + "/hold_open.exe")) << "TARVO_BELKO_WINDOWS_TEST_DIR names no folder of the test helpers";
  const std::string unix = made("held é");
  const std::string csv = windowsPath(unix) + "\\w.csv";
  const std::string hold = std::string(WINE_RUN) + " " + helpers + "/hold_open.exe " + e2e::quoted(csv);
  const std::string inFolder = "cd " + e2e::quoted(unix) + " && printf 'old\\n' > w.csv; ";
  const std::string untilHeld = "i=0; until grep -q held held.txt 2>/dev/null || [ $i -gt 300 ]; do i=$((i+1)); sleep 0.1; done; ";
  const std::string run = "env TARVO_PRINTER=NUL " + tarvo() + " --csv " + e2e::quoted(csv);

  const e2e::ScriptRun before =
      e2e::runWithInput(inFolder + hold + " 5 > held.txt & " + untilHeld + run + "; s=$?; wait; exit $s", kTarvoScript);
  EXPECT_EQ(before.status, 2);
  EXPECT_EQ(before.errors, "tarvo: the CSV file '" + csv + "' cannot be written: it is held open by another program\n");
  EXPECT_EQ(e2e::readFile(unix + "/w.csv"), "old\n");

  // Held once the run has made its scratch file; the keys come once it is held.
  const std::string whenMade =
      "{ i=0; until ls w.csv.*.tarvo-belko.tmp >/dev/null 2>&1 || [ $i -gt 300 ]; do i=$((i+1)); sleep 0.1; done; " +
      hold + " 10 > held.txt; } & ";
  const e2e::ScriptRun during = e2e::runWithInput(
      inFolder + "rm -f held.txt; " + whenMade + "{ " + untilHeld + "cat; } | " + run,
      kTarvoScript);
  EXPECT_EQ(during.status, 1);
  EXPECT_EQ(during.errors, "tarvo: the CSV file '" + csv +
                               "' could not be put in place: it is held open by another program; its new contents are "
                               "kept in '" + windowsPath(unix) + "\\w (unsaved).csv'\n");
  EXPECT_EQ(e2e::readFile(unix + "/w.csv"), "old\n");
  EXPECT_NE(e2e::readFile(unix + "/w (unsaved).csv").find("operator,Acme"), std::string::npos);
}

// A scratch file that a run still writes is never taken for one left
// behind by another run in the folder (here one waiting at its first
// screen); one that no run holds, and old, is removed and told.
TEST_F(WindowsBuild, OnlyScratchFilesThatNoRunHoldsAreRemoved) {
  const std::string unix = made("scratch é");
  const std::string inFolder = "cd " + e2e::quoted(unix) + " && printf 'old\\n' > w.csv; ";
  const std::string untilMade =
      "i=0; until ls w.csv.*.tarvo-belko.tmp >/dev/null 2>&1 || [ $i -gt 300 ]; do i=$((i+1)); sleep 0.1; done; ";
  const std::string planted =
      "printf half > x.csv.0badf00d.tarvo-belko.tmp; touch -d '1 hour ago' x.csv.0badf00d.tarvo-belko.tmp w.csv.*.tmp; ";
  const e2e::ScriptRun r = e2e::runWithInput(
      inFolder + "{ sleep 8 | env TARVO_PRINTER=NUL " + tarvo() + " --csv w.csv > /dev/null 2>&1; } & " + untilMade +
          planted + "printf '  \\n' | env TARVO_PRINTER=NUL " + tarvo() +
          " --csv w2.csv > /dev/null; s=$?; ls *.tmp >&2; exit $s",
      "");
  EXPECT_EQ(r.status, 0) << r.errors;
  const std::size_t told = r.errors.find("tarvo: 'x.csv.0badf00d.tarvo-belko.tmp', left by a run that was cut short, removed\n");
  EXPECT_EQ(told, 0u) << r.errors;
  // Still there, held by the run that waits.
  EXPECT_NE(r.errors.find("\nw.csv."), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("x.csv.", told + 10), std::string::npos) << r.errors;
}

// With the setting unset, the report goes to the default printer drawn as
// text: here a Wine printer whose PostScript goes to a file, read back as
// text. A step of 10 gives TARVO's report pages of its own. Named with
// raw:, the same printer gets the report's bytes.
TEST_F(WindowsBuild, UnsetTheReportIsDrawnOnTheDefaultPrinterPageByPage) {
  const std::string helpers = environmentOrEmpty("TARVO_BELKO_WINDOWS_TEST_DIR");
  ASSERT_TRUE(isFile(helpers + "/file_printer.exe")) << "TARVO_BELKO_WINDOWS_TEST_DIR names no folder of the test helpers";
  const e2e::ScriptRun ppd = e2e::runWithInput("ls /usr/share/ghostscript/*/lib/ghostpdf.ppd | head -1", "");
  ASSERT_FALSE(ppd.output.empty()) << "ghostscript's PPD files are not there";
  const std::string postscript = folder_.path + "/printed.ps";
  const std::string helper = std::string(WINE_RUN) + " " + helpers + "/file_printer.exe";
  ASSERT_EQ(std::system((helper + " add " + e2e::quoted(windowsPath(ppd.output.substr(0, ppd.output.size() - 1))) +
                         " " + e2e::quoted(postscript))
                            .c_str()),
            0);
  std::string script = kTarvoScript;
  script.replace(script.find("500\n100\n"), 8, "10\n100\n");
  const e2e::ScriptRun printed = e2e::runWithInput("env -u TARVO_PRINTER " + tarvo(), script);
  const std::string drawn = spooled(postscript, "%%EOF");
  const std::string drawnFile = folder_.path + "/drawn.ps";
  std::ofstream(drawnFile, std::ios::binary) << drawn;
  // The same printer named with raw: gets the report's own bytes.
  std::remove(postscript.c_str());
  const e2e::ScriptRun raw =
      e2e::runWithInput("env TARVO_PRINTER='raw:Tarvo Belko Test Printer' " + tarvo(), script);
  const std::string rawBytes = spooled(postscript, "\f");
  std::system((helper + " remove").c_str());
  ASSERT_EQ(printed.status, 0) << printed.errors;
  ASSERT_EQ(raw.status, 0) << raw.errors;

  // The same report as the Linux build writes it, bytes exact.
  const std::string linuxReport = folder_.path + "/linux.txt";
  ASSERT_EQ(e2e::runWithInput("env TARVO_PRINTER=" + linuxReport + " " + TARVO_PROGRAM, script).status, 0);
  const std::string report = e2e::readFile(linuxReport);
  ASSERT_GT(formFeedPages(report).size(), 1u);

  EXPECT_EQ(rawBytes, report) << "raw: sends the bytes as they are";
  ASSERT_NE(drawn.find("%%EOF"), std::string::npos) << "no PostScript came from the printer";
  const std::vector<std::string> pages = formFeedPages(report);
  EXPECT_EQ(count(drawn, "%%Page: "), pages.size()) << "one sheet per page of the report";
  // Each sheet read back as text holds the words of its page, in order,
  // and nothing of the next (the printer set-up command none at all).
  const e2e::ScriptRun text = e2e::runWithInput(
      "gs -q -dNOPAUSE -dBATCH -sDEVICE=txtwrite -sOutputFile=" + e2e::quoted(folder_.path + "/sheet-%d.txt") + " " +
          e2e::quoted(drawnFile),
      "");
  ASSERT_EQ(text.status, 0) << text.errors;
  for (size_t k = 0; k < pages.size(); ++k) {
    const std::string sheet = e2e::readFile(folder_.path + "/sheet-" + std::to_string(k + 1) + ".txt");
    EXPECT_EQ(words(sheet), pages[k]) << "sheet " << k + 1 << ":\n" << sheet;
  }
  EXPECT_NE(pages.front().find("P/Z= 2542 Cumulative mcf= 2023189"), std::string::npos) << pages.front();
}

}  // namespace
