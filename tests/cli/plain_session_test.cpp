// Whole sessions of both programs as the plain lines that a standard output
// other than a terminal gets: at every wait for input what has been written
// ends with the screen's last row of text up to the cursor (the prompt is
// there to be answered), and what is written holds no control sequence.
#include <gtest/gtest.h>

#include <string>

#include "gas/tarvo.h"
#include "oil/dialogue.h"
#include "tests/support/scripted_terminal.h"

namespace {

using testing_support::PlainLines;
using testing_support::RecordingPrinter;
using testing_support::ScriptedKeys;
using testing_support::typed;

// Keys that, before each is taken, compare what has been written with the
// terminal's screen.
class CheckingKeys : public platform::KeySource {
 public:
  CheckingKeys(const std::string& keys, bool interactive) : keys_(typed(keys), interactive) {}
  int readKey() override {
    check();
    return keys_.readKey();
  }
  // A pause (the banner's) is not a wait for input: nothing is written for it.
  bool keyWaiting(int milliseconds) override {
    if (terminal->inGraphics()) ++graphicsWaits;
    return keys_.keyWaiting(milliseconds);
  }
  bool interactive() const override { return keys_.interactive(); }
  std::string readScriptLine() override {
    check();
    return keys_.readScriptLine();
  }

  const platform::Terminal* terminal = nullptr;
  const PlainLines* lines = nullptr;
  int checks = 0;
  int graphicsWaits = 0;
  std::string firstDifference;

 private:
  void check() {
    ++checks;
    if (terminal->inGraphics()) ++graphicsWaits;
    // The keys of a line edited at the keyboard are shown on the screen
    // only: nothing has been sent since the line's first key.
    const bool sentSince = lines->sends != sendsAtLastCheck_;
    sendsAtLastCheck_ = lines->sends;
    if (!firstDifference.empty() || terminal->inGraphics() || !sentSince) return;
    const platform::ScreenGrid& screen = terminal->screen();
    int row = screen.row();
    while (row >= 0 && screen.rowText(row).empty()) --row;
    if (row < 0) return;
    const std::string want = screen.rowText(row);
    const std::string& have = lines->bytes;
    if (have.size() < want.size() || have.compare(have.size() - want.size(), want.size(), want) != 0)
      firstDifference = "at wait " + std::to_string(checks) + ", the screen:\n" + screen.text() + "what was written:\n" + have;
  }
  ScriptedKeys keys_;
  int sendsAtLastCheck_ = -1;
};

struct PlainSession {
  PlainSession(const std::string& keys, bool interactive) : keys(keys, interactive) {
    this->keys.terminal = &terminal;
    this->keys.lines = &lines;
  }
  void finish() { terminal.finish(); }
  CheckingKeys keys;
  PlainLines lines;
  platform::Terminal terminal{keys, lines};
  RecordingPrinter printer;
};

// The written lines hold the line whole.
::testing::AssertionResult holdsLine(const std::string& text, const std::string& line) {
  if (text.rfind(line + "\n", 0) == 0 || text.find("\n" + line + "\n") != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no line [" << line << "] in:\n" << text;
}

void expectPlain(const std::string& text) {
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
}

const std::string kTarvoWell =
    "  Acme\nSmith #1\n\n\nTexas\n1"
    "5000\n150\n14.65\n3\n3000\n70\n0\n0.7\n2500\n70\n1000000\n0.7\n2000\n70\n2000000\n0.7\n";

TEST(PlainSession, TarvoWithItsChartAsScriptAndAtAKeyboard) {
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "keyboard" : "script");
    // Two passes: the first shows the chart; a typing slip is mended in the second.
    std::string keys = kTarvoWell + "500\n100\n  y n";
    keys += interactive ? "9\b50\n100\n  nn0\n" : "50\n100\n  nn0\n";
    PlainSession s(keys, interactive);
    platform::Display display;
    display.graphics = true;
    EXPECT_EQ(runTarvo(s.terminal, s.printer, display), 0);
    s.finish();
    EXPECT_EQ(s.keys.firstDifference, "");
    EXPECT_GT(s.keys.checks, 30);
    EXPECT_EQ(s.keys.graphicsWaits, 1);  // the chart was shown
    const std::string& text = s.lines.bytes;
    expectPlain(text);
    for (const char* line : {"     Enter operators name  :Acme", "                         1-Formation pressure",
                             "              3000          0.817       3692                  0",
                             "              2000          0.789       2552            2000000",
                             "          P/Z =     2052          Cum. mcf =          2883038",
                             "               Cumulative mcf at  115 psia =      6283140",
                             "                         Do you want a graph (y/n) ?",
                             "Enter P/Z projection decrements (psi)        :0"})
      EXPECT_TRUE(holdsLine(text, line));
    // The second pass's table scrolled: each of its rows is there once, in order.
    size_t at = 0;
    for (int pz = 2502; pz >= 202; pz -= 50) {
      const std::string figure = std::to_string(pz);
      const std::string row = "          P/Z =     " + std::string(4 - figure.size(), ' ') + figure + "          Cum. mcf =";
      const size_t found = text.find(row, at);
      ASSERT_NE(found, std::string::npos) << row << "\n" << text;
      EXPECT_EQ(text.find(row, found + 1), std::string::npos) << row << " twice";
      at = found;
    }
    // Nothing of the chart.
    EXPECT_EQ(text.find("\xE2\xA0"), std::string::npos);  // no braille
  }
}

TEST(PlainSession, BelkoProjectionsScrollAndEveryMonthIsWrittenOnce) {
  const std::string keys =
      "abAcme Oil\nSmith #1\nJAN\n90\n18.5\n0.05\n0.07\n1500\n0.03\n0.875\n1\n0.1\n3\n1000\n800\n640\n"
      "1\n60\nn\nn\n0\n";
  PlainSession s(keys, false);
  EXPECT_EQ(runBelko(s.terminal, s.printer), 0);
  s.finish();
  EXPECT_EQ(s.keys.firstDifference, "");
  const std::string& text = s.lines.bytes;
  expectPlain(text);
  EXPECT_NE(text.find("Selection Menu"), std::string::npos);
  // Months Apr 90 to Mar 95, each on one line of the table, once.
  for (const char* month : {"Apr 90", "Dec 90", "Jan 91", "Jun 93", "Mar 95"}) {
    size_t count = 0;
    for (size_t at = text.find(month); at != std::string::npos; at = text.find(month, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << month << "\n" << text;
  }
}

}  // namespace
