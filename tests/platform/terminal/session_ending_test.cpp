/*
 * Checks when a session asked to end really ends, and what it writes and calls on the way out.
 * Calls that would touch the system go to a recorder, whose two ending functions throw, so a test
 * gets control back along with the exit status. A request only returns a decision and notes the
 * status; endIfRequested() or leave() acts on it later. The tests then compare the screen's bytes
 * and the exact list of calls, so a missing, repeated or reordered call fails.
 */
#include "platform/terminal/session_ending.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal.h"
#include "tests/support/scripted_terminal.h"

namespace {

using platform::EndingDecision;
using platform::SessionEnding;

// How the process ended, in place of ending it.
struct Ended {
  int status;
  bool throughExitHandlers;
};

// The system calls, written down in the order they were made.
class RecordedCalls : public platform::EndingCalls {
 public:
  // The two spellings let a test tell an ending whose last screen line was finished from one, as
  // after a lost screen, where it was not.
  void giveBack(bool endLine) override { calls.push_back(endLine ? "give back" : "give back mid-line"); }
  void endingByDefault() override { calls.push_back("signals by default"); }
  void writeError(std::string_view text) override { calls.push_back("error: " + std::string(text)); }
  // A [[noreturn]] function may not return, so throwing is the only way back into the test.
  // Neither ending adds to the list of calls; the flag in Ended is what tells them apart.
  [[noreturn]] void endNow(int status) override { throw Ended{status, false}; }
  [[noreturn]] void endThroughExitHandlers(int status) override { throw Ended{status, true}; }
  std::vector<std::string> calls;
};

// A session whose screen is plain lines, the rest of which only the way
// out writes.
struct Session {
  // The body runs once all members exist, so the terminal declared last can be handed over here.
  // The text stops without a line end, so the "\n" expected after "second row" comes from the way
  // out.
  Session() {
    ending.open("tarvo");
    ending.setTerminal(&terminal);
    terminal.write("first row\nsecond row");
  }
  RecordedCalls calls;
  SessionEnding ending{calls};
  testing_support::ScriptedKeys keys;
  testing_support::PlainLines screen;
  platform::Terminal terminal{keys, screen};
};

TEST(SessionEndingTest, TheFirstEndingIsLeftToTheMainLoopAndAnyLaterOneEndsAtOnceWithTheFirstsStatus) {
  struct Case {
    const char* what;
    bool open;
    std::vector<int> requests;
    EndingDecision::Action last;
    int status;
  };
  // The status of the first request wins: with 129 and then 142, the second decision says kEndNow
  // but still carries 129.
  const std::vector<Case> cases = {
      {"a first Ctrl-C", true, {130}, EndingDecision::Action::kLeftToMainLoop, 130},
      {"a second Ctrl-C", true, {130, 130}, EndingDecision::Action::kEndNow, 130},
      {"the fallback's alarm after a hang-up", true, {129, 142}, EndingDecision::Action::kEndNow, 129},
      {"a signal before the session is open", false, {143}, EndingDecision::Action::kEndNow, 143},
  };
  for (const Case& c : cases) {
    RecordedCalls calls;
    SessionEnding ending(calls);
    if (c.open) ending.open("belko");
    EndingDecision decision{};
    // Only the decision on the last request is kept and checked.
    for (int status : c.requests) decision = ending.request(status);
    EXPECT_EQ(decision.action, c.last) << c.what;
    EXPECT_EQ(decision.status, c.status) << c.what;
    if (decision.action == EndingDecision::Action::kLeftToMainLoop) {
      EXPECT_EQ(decision.fallbackMilliseconds, 2000) << c.what;
    }
    // This holds for kEndNow too: had request() ended the process itself, the recorder would have
    // thrown out of the loop.
    EXPECT_TRUE(calls.calls.empty()) << c.what << ": a handler's decision makes no call";
  }
}

TEST(SessionEndingTest, ANotedEndingWritesTheScreenAtTheNextLookThenGivesBackAndEndsWithItsStatus) {
  Session session;
  session.ending.endIfRequested();
  EXPECT_TRUE(session.calls.calls.empty()) << "nothing noted, nothing done";
  EXPECT_EQ(session.screen.bytes, "");

  session.ending.request(130);
  EXPECT_EQ(session.screen.bytes, "") << "the handler writes nothing";
  try {
    session.ending.endIfRequested();
    // FAIL() returns from the test, so the checks below run only when the ending was thrown.
    FAIL() << "the program did not end";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.status, 130);
    EXPECT_FALSE(ended.throughExitHandlers) << "the exit handlers would write the screen again";
  }
  EXPECT_EQ(session.screen.bytes, "first row\nsecond row\n") << "the rest of the plain lines before the way out";
  EXPECT_EQ(session.calls.calls, (std::vector<std::string>{"give back", "signals by default"}));
  EXPECT_FALSE(session.ending.isOpen());
  EXPECT_EQ(session.ending.request(129).action, EndingDecision::Action::kEndNow)
      << "once the session has ended, an ending is taken at once";
}

TEST(SessionEndingTest, TheSessionsOwnEndWritesTheScreenOnceAndGivesBackEveryTime) {
  Session session;
  session.ending.leave();
  // The second call adds no bytes but repeats both system calls, which makes four entries.
  session.ending.leave();  // exit()'s handler after the session's end
  EXPECT_EQ(session.screen.bytes, "first row\nsecond row\n");
  EXPECT_EQ(session.calls.calls,
            (std::vector<std::string>{"give back", "signals by default", "give back", "signals by default"}));
  EXPECT_TRUE(session.ending.leaving());
}

TEST(SessionEndingTest, TheInputsEndWritesTheScreenThenSaysSoAndEndsWithStatusOneThroughTheExitHandlers) {
  Session session;
  try {
    session.ending.endOfInput();
    FAIL() << "the program did not end";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.status, 1);
    EXPECT_TRUE(ended.throughExitHandlers) << "they remove the temporaries of files not put in place";
  }
  EXPECT_EQ(session.screen.bytes, "first row\nsecond row\n");
  // The message comes after the terminal is given back, and starts with the name passed to open().
  EXPECT_EQ(session.calls.calls,
            (std::vector<std::string>{"give back", "signals by default",
                                      "error: tarvo: the input ended before the dialogue did\n"}));
}

TEST(SessionEndingTest, ALostScreenIsNotWrittenAgainAndEndsWithStatusOneAtOnce) {
  Session session;
  try {
    // The reason is appended as it stands, so it brings its own ": ".
    session.ending.screenLost(": Broken pipe");
    FAIL() << "the program did not end";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.status, 1);
    EXPECT_FALSE(ended.throughExitHandlers);
  }
  EXPECT_EQ(session.screen.bytes, "") << "the screen that cannot be written is not tried again";
  EXPECT_EQ(session.calls.calls,
            (std::vector<std::string>{"give back mid-line",
                                      "error: tarvo: the screen (standard output) could not be written: Broken pipe\n"}));
  EXPECT_TRUE(session.ending.leaving());
  EXPECT_FALSE(session.ending.isOpen());
}

// A noted ending found while the screen is being written on the way out
// (the last plain lines) does not start the way out again.
TEST(SessionEndingTest, AnEndingNotedWhileLeavingIsTakenOnceTheTerminalIsGivenBack) {
  Session session;
  struct LookingScreen : testing_support::PlainLines {
    SessionEnding* ending = nullptr;
    void send(std::string_view bytes) override {
      // The bytes are stored before the ending is noted, so they count whatever the look does.
      PlainLines::send(bytes);
      ending->request(143);
      // This look has to return: a throw from here would leave before "give back" is recorded, and
      // the list checked at the end would be short.
      ending->endIfRequested();
    }
  };
  LookingScreen screen;
  screen.ending = &session.ending;
  platform::Terminal terminal(session.keys, screen);
  // Replaces the fixture's terminal, so its two rows stay out of this screen and only "last" is
  // written.
  session.ending.setTerminal(&terminal);
  terminal.write("last");
  try {
    session.ending.leave();
    FAIL() << "the noted ending was not taken";
  } catch (const Ended& ended) {
    // leave() has no status of its own; 143 is the one noted during the send.
    EXPECT_EQ(ended.status, 143);
  }
  EXPECT_EQ(screen.bytes, "last\n");
  EXPECT_EQ(session.calls.calls, (std::vector<std::string>{"give back", "signals by default"}));
}

}  // namespace
