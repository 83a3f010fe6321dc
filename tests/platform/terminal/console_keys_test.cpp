/*
 * Checks how keys and lines are read from a keyboard or from a script on standard input, without
 * touching either. A fake backend serves both from vectors, and fake system calls turn the end of
 * the process into an exception. A script's bytes come in pieces and are held until taken; when
 * they run out while a key or line is wanted, the session ends with status 1.
 */
#include "platform/terminal/console_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_terminal.h"

namespace {

using platform::ConsoleKeys;

// How the process ended, in place of ending it.
struct Ended {
  int status;
};

// The two ending calls may not return, so they throw: control leaves them without coming back, and
// a test can catch the status.
class NoSystem : public platform::EndingCalls {
 public:
  void giveBack(bool) override {}
  void writeError(std::string_view text) override { errors += text; }
  [[noreturn]] void endNow(int status) override { throw Ended{status}; }
  [[noreturn]] void endThroughExitHandlers(int status) override { throw Ended{status}; }
  std::string errors;
};

// A backend whose keyboard has the keys given and whose standard input the
// pieces given, each at one read, then its end.
class Backend : public ConsoleKeys {
 public:
  Backend(bool interactive, platform::SessionEnding& ending, std::vector<std::string> pieces)
      : ConsoleKeys(interactive, ending), pieces_(std::move(pieces)) {}
  std::vector<int> keyboard;
  bool ready = false;  // standard input can be read at once
  int reads = 0;

 private:
  // The test has to fill the keyboard first, since front() of an empty vector is undefined.
  int keyboardKey() override {
    const int key = keyboard.front();
    keyboard.erase(keyboard.begin());
    return key;
  }
  bool keyboardKeyWaiting(int) override { return !keyboard.empty(); }
  bool scriptReadyNow() override { return ready; }
  // Adds to the bytes rather than replacing them, one piece a call; with no piece left, every
  // further call answers that the input ended.
  Read readMore(std::string& bytes, int) override {
    ++reads;
    if (pieces_.empty()) return Read::kEnded;
    bytes += pieces_.front();
    pieces_.erase(pieces_.begin());
    return Read::kSome;
  }
  std::vector<std::string> pieces_;
};

// calls stands before ending because members are built in the order they are declared, and ending
// is built from calls.
struct Session {
  Session() { ending.open("belko"); }
  NoSystem calls;
  platform::SessionEnding ending{calls};
};

TEST(ConsoleKeys, AScriptGivesItsKeysAndLinesThenItsEndEndsTheSessionWithStatusOne) {
  Session session;
  Backend keys(false, session.ending, {"ab\n", "second line\n"});
  EXPECT_FALSE(keys.interactive());
  EXPECT_FALSE(keys.inputWaiting()) << "nothing read yet, and standard input not ready";
  EXPECT_EQ(keys.readKey(), 'a');
  EXPECT_TRUE(keys.inputWaiting()) << "read bytes are still to be taken";
  EXPECT_TRUE(keys.keyWaiting(0));
  EXPECT_EQ(keys.readKey(), 'b');
  EXPECT_EQ(keys.readKey(), platform::kKeyEnter);
  // The Enter above took the line feed of the first piece, so this line begins with the second
  // piece and comes without its own line feed.
  EXPECT_EQ(keys.readScriptLine(), "second line");
  try {
    keys.readScriptLine();
    FAIL() << "a line after the input's end";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  EXPECT_EQ(session.calls.errors, "belko: the input ended before the dialogue did\n");
}

TEST(ConsoleKeys, AScriptsEndAtAKeyEndsTheSessionToo) {
  Session session;
  Backend keys(false, session.ending, {});
  try {
    keys.readKey();
    FAIL() << "a key after the input's end";
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.status, 1);
  }
}

TEST(ConsoleKeys, AKeyboardIsTheBackendsAndNeverHoldsInputAhead) {
  Session session;
  Backend keys(true, session.ending, {"never read"});
  keys.keyboard = {'x', platform::kKeyEnter};
  keys.ready = true;
  EXPECT_TRUE(keys.interactive());
  EXPECT_FALSE(keys.inputWaiting()) << "a person sees every echo at once";
  EXPECT_TRUE(keys.keyWaiting(0));
  EXPECT_EQ(keys.readKey(), 'x');
  EXPECT_EQ(keys.readKey(), platform::kKeyEnter);
  EXPECT_FALSE(keys.keyWaiting(0));
  EXPECT_EQ(keys.reads, 0);
}

TEST(ConsoleKeys, AScriptsInputReadyAtOnceIsInputWaiting) {
  Session session;
  Backend keys(false, session.ending, {"1\n"});
  keys.ready = true;
  EXPECT_TRUE(keys.inputWaiting());
  EXPECT_EQ(keys.reads, 0) << "looked at, not read";
}

}  // namespace
