// A scripted run stops loudly at a notice that would wait for a key because
// of the system: a report that could not be printed. At a keyboard the
// notice waits for a key as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <string>

#include "platform/printing/printer.h"
#include "platform/terminal/session_ending.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/scripted_terminal.h"

namespace {

const std::string kProblem = "The report could not be printed to /dev/lp0: Permission denied";

// Keys that must not be asked for.
class NoKeys : public platform::KeySource {
 public:
  int readKey() override { std::abort(); }
  bool keyWaiting(int) override { std::abort(); }
  bool interactive() const override { return false; }
  std::string readScriptLine() override { std::abort(); }
};

// The run is ended (not the program: the run puts its files in place first).
TEST(ScriptNotice, APrintProblemInAScriptEndsTheRunWithStatus3TakingNoKey) {
  NoKeys keys;
  testing_support::CapturedDevice device;
  platform::Terminal terminal(keys, device);
  ::testing::internal::CaptureStderr();
  int status = 0;
  try {
    platform::showPrintProblem(terminal, kProblem);
  } catch (const platform::EndOfRun& end) {
    status = end.status;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The report could not be printed to /dev/lp0: Permission denied. Nothing was printed.\n");
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(device.sentEndingWith("Nothing was printed.")) << "the notice is on the screen first";
}

TEST(ScriptNotice, AtAKeyboardTheNoticeWaitsForOneKey) {
  testing_support::ScriptedConsole console(testing_support::typed("kx"), true);
  platform::showPrintProblem(console.terminal, kProblem);
  EXPECT_EQ(console.row(12), "Nothing was printed. Press any key to continue.");
  EXPECT_EQ(console.keys.remaining(), 1u);
}

// --- The built programs, scripted --------------------------------------------

const std::string kTarvoKeys =
    "  Acme\nSmith #1\n\n\nTexas\n1"
    "5000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n2000\n70\n2000000\n0.7\n"
    "500\n100\n  ny";
const std::string kBelkoKeys =
    "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n"
    "1\n12\ny\n";

TEST(ScriptFailure, AnUnwritablePrinterEndsTheScriptWithStatus3AndOneLine) {
  struct Case {
    const char* program;
    std::string setting;
    std::string keys;
    // More answers, which are not taken, and what the screen would show had
    // the notice taken a key of them: TARVO a pass with a step of 50 (the
    // "2" taken), BELKO its parameter menu.
    std::string after;
    const char* notTaken;
  };
  for (const Case& c : {Case{TARVO_PROGRAM, "TARVO_PRINTER=/nonexistent/x.txt", kTarvoKeys, "250\n100\n  nn0\n",
                             "P/Z =     2502"},
                        Case{TARVO_PROGRAM, "TARVO_PRINTER=/nonexistent/x.txt", kTarvoKeys, "", ""},
                        Case{BELKO_PROGRAM, "BELKO_PRINTER=/nonexistent/x.txt", kBelkoKeys, "n\n0\n",
                             "2-Annual price change"},
                        Case{BELKO_PROGRAM, "BELKO_PRINTER='|exit 4'", kBelkoKeys, "n\n0\n", "2-Annual price change"}}) {
    for (const bool more : {false, true}) {
      if (more && c.after.empty()) continue;
      SCOPED_TRACE(c.setting + (more ? " with more answers" : " at the end of the script"));
      const e2e::ScriptRun run = e2e::runWithInput(c.setting + " " + c.program, c.keys + (more ? c.after : ""));
      EXPECT_EQ(run.status, 3) << run.errors;
      EXPECT_EQ(run.errors.rfind("The report could not be printed to ", 0), 0u) << run.errors;
      EXPECT_NE(run.errors.find(". Nothing was printed.\n"), std::string::npos) << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
      EXPECT_NE(run.output.find("Nothing was printed."), std::string::npos);
      EXPECT_EQ(run.output.find("Press any key"), std::string::npos);
      if (more) {
        EXPECT_EQ(run.output.find(c.notTaken), std::string::npos) << run.output;
      }
    }
  }
}

// The run ends as when the dialogue returns: the CSV file written so far is
// put in place (not left as a temporary, nor the old file kept), and the
// saved session holds the answers taken before the notice.
TEST(ScriptFailure, AtTheNoticeTheCsvFileIsPutInPlaceAndTheSessionIsSaved) {
  for (const auto& [program, variable, keys, table] :
       {std::tuple{TARVO_PROGRAM, "TARVO_PRINTER", kTarvoKeys, "2000,70,2000000"},
        std::tuple{BELKO_PROGRAM, "BELKO_PRINTER", kBelkoKeys, "operator,Acme Oil"}}) {
    SCOPED_TRACE(program);
    const e2e::ScratchFolder folder;
    const std::string csv = folder.path + "/well.csv";
    const std::string saved = folder.path + "/answers.session";
    const e2e::ScriptRun run = e2e::runWithInput(std::string(variable) + "=/nonexistent/x.txt " + program + " --csv " +
                                                     e2e::quoted(csv) + " --save " + e2e::quoted(saved),
                                                 keys);
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(e2e::readFile(csv).find(table), std::string::npos) << e2e::readFile(csv);
    EXPECT_NE(e2e::readFile(saved).find("Smith #1"), std::string::npos) << e2e::readFile(saved);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path)) ++files;
    EXPECT_EQ(files, 2u) << "no temporary is left beside them";
  }
}

// A script that ends inside a notice of the dialogue (BELKO's zero entry)
// ends as any script that runs out: status 1 and one line.
TEST(ScriptFailure, AScriptThatEndsInsideANoticeEndsWithStatus1) {
  const e2e::ScriptRun run = e2e::runWithInput(
      BELKO_PROGRAM, "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "belko: the input ended before the dialogue did\n");
  EXPECT_NE(run.output.find("A zero entry is not permitted"), std::string::npos) << run.output;
}

// With the printer working, the same scripts end by themselves.
TEST(ScriptFailure, AWorkingPrinterLetsTheScriptsEndWithStatus0) {
  const e2e::ScratchFolder folder;
  const std::string paper = e2e::quoted(folder.path + "/paper");
  EXPECT_EQ(e2e::runWithInput("TARVO_PRINTER=" + paper + " " + TARVO_PROGRAM, kTarvoKeys + "0\n").status, 0);
  EXPECT_EQ(e2e::runWithInput("BELKO_PRINTER=" + paper + " " + BELKO_PROGRAM, kBelkoKeys + "n\n0\n").status, 0);
}

}  // namespace
