// A standard output that is not a terminal, with a person at the keyboard:
// the plain lines show each prompt as its wait comes (a transcript through
// cat or tee can be typed into), and every way out, Ctrl-C included,
// writes what the screen held.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kTarvo = TARVO_PROGRAM;

TEST(PlainOutput, AtTheKeyboardThroughAPipeEachPromptShowsAtItsWait) {
  TmuxSession tarvo("env TARVO_PRINTER=/dev/null " + kTarvo + " | cat");
  // The first screen waits for a key: it shows before any key is pressed.
  ASSERT_TRUE(tarvo.waitForText("Enter any key to continue", std::chrono::seconds(10))) << tarvo.screenText();
  tarvo.type(" ");
  ASSERT_TRUE(tarvo.waitForText("TARVO ver. 2.0")) << tarvo.screenText();
  tarvo.type(" ");
  // The prompt of a line, without its line end: what is typed goes out
  // with the next wait.
  ASSERT_TRUE(tarvo.waitForText("     Enter operators name  :")) << tarvo.screenText();
  e2e::typeLine(tarvo, "Acme");
  EXPECT_TRUE(tarvo.waitForText("     Enter operators name  :Acme")) << tarvo.screenText();
  EXPECT_TRUE(tarvo.waitForText("     Enter well/lease name :")) << tarvo.screenText();
}

TEST(PlainOutput, CtrlCWritesWhatTheScreenHeldTypedTextAndAll) {
  e2e::ScratchFolder folder;
  const std::string output = folder.path + "/session.txt";
  TmuxSession tarvo("env TARVO_PRINTER=/dev/null " + kTarvo + " > " + output);
  // Blind: the screen goes to the file. Each wait shows in it as it comes.
  auto fileHolds = [&](const std::string& text) {
    for (int tries = 0; tries < 500; ++tries) {
      if (e2e::readFile(output).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  ASSERT_TRUE(fileHolds("Enter any key to continue")) << e2e::readFile(output);
  tarvo.type(" ");
  ASSERT_TRUE(fileHolds("TARVO ver. 2.0")) << e2e::readFile(output);
  tarvo.type(" ");
  ASSERT_TRUE(fileHolds("     Enter operators name  :")) << e2e::readFile(output);
  tarvo.type("Acme");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  tarvo.press("C-c");
  EXPECT_EQ(tarvo.waitForExit(), 130);
  const std::string text = e2e::readFile(output);
  EXPECT_NE(text.find("     Enter operators name  :Acme\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
