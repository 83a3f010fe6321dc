/*
 * Runs a small dialogue against a scripted console to check how saved answers are replayed, where
 * a replay stops and leaves the rest to the keyboard, and what is recorded meanwhile. A
 * SessionAnswers is filled either from text parsed in memory or through startSessionFiles, which
 * takes a path to load and a path to save, an empty one meaning none. DialogueRun then hooks it to
 * the terminal and runs SmallDialogue inside its constructor, so the answers taken, the screen and
 * the stop notice can be compared as soon as the run exists. The hook is set by address, so the
 * answers are declared before the run that uses them.
 */
#include "platform/files/session_replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/session_files.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::keyLine;
using platform::parseSession;
using platform::SessionAnswers;
using SessionRead = platform::Result<platform::SessionScript>;
using testing_support::InputEnded;
using testing_support::ScriptedConsole;
using testing_support::typed;

const std::string kHeader = "# tarvo session file, format 1, tarvo 1.0.0, saved 2026-12-23 10:00 UTC\n";

SessionRead parse(const std::string& body) { return parseSession(kHeader + body, "tarvo"); }

using testing_support::readAll;
using testing_support::TempFolder;

// Replaces whatever the file held. The stream is a temporary, closed at the end of the statement,
// so the bytes can be read back as soon as this returns.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// --- In a dialogue ------------------------------------------------------

// A small dialogue as the programs hold one: a key, then a number asked
// again with a reason until it is a number, then a name.
struct SmallDialogue {
  // The names of the waits are what a saved file carries after the "@", as in "@point 1 pressure:
  // 3000", so the expected bytes and the format 2 bodies below must change with them.
  const platform::Wait kKey{"disclaimer"};
  const platform::Wait kPressure{"point 1 pressure"};
  const platform::Wait kWell{"well"};
  std::vector<std::string> taken;
  bool ends = false;  // the name ends the session
  bool withKey = true;  // the key first
  // Asks in a fixed order and adds to `taken` just what was accepted: a refused pressure goes to
  // the terminal's hook and the screen but not into the list. With the keys " abc\n3000\nSMITH\n"
  // the list ends as <Space>, 3000, SMITH.
  void run(platform::Terminal& terminal) {
    if (withKey) {
      terminal.write("\n\n     Enter any key to continue ");
      // Kept in the written form of a key, so a blank compares as "<Space>", the same text the
      // session file holds.
      taken.push_back(keyLine(terminal.readKey(kKey)));
    }
    terminal.clear();
    terminal.moveCursor(0, 0);
    const char* prompt = "Enter pressure (psig) at point No. 1         :";
    terminal.write(prompt);
    for (;;) {
      const std::string line = terminal.readLine(kPressure);
      // Digits alone are accepted. The test for an empty line is needed because find_first_not_of
      // gives npos for one too, which would let it pass as a number.
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        taken.push_back(line);
        break;
      }
      // Told right after the line it speaks of and before the prompt is written again: this is how
      // the hook learns that the last answer was not taken, whether to mark it in the file or to
      // stop a replay.
      terminal.refused(kPressure);
      terminal.write("That number is too large.\n");
      terminal.write(prompt);
    }
    terminal.write("Enter well/lease name :");
    taken.push_back(terminal.readLine(kWell));
    if (ends) terminal.sessionEnded();
  }
};

// Plays the whole dialogue with `keys` as the keyboard. Keys are needed just for what the replay
// does not answer, so an empty string asks for a dialogue answered wholly from the file.
struct DialogueRun {
  DialogueRun(const std::string& keys, SessionAnswers& answers, bool ends = false, bool withKey = true)
      : console(typed(keys)) {
    console.terminal.setAnswerHook(&answers);
    dialogue.ends = ends;
    dialogue.withKey = withKey;
    // Running out of keys is an outcome to check, not an error: `ended` is set, and `taken` keeps
    // the answers accepted before that.
    try {
      dialogue.run(console.terminal);
    } catch (const InputEnded&) {
      ended = true;
    }
  }
  ScriptedConsole console;
  SmallDialogue dialogue;
  bool ended = false;
};

// Answers loaded from a format 1 body, with nothing saved. `name` is the file name the stop notice
// shows; no such file has to exist.
SessionAnswers replaying(const std::string& body, const std::string& name = "w.tarvo") {
  SessionAnswers answers;
  const SessionRead read = parse(body);
  EXPECT_TRUE(read) << read.reason();
  answers.replay(*read, name);
  return answers;
}

TEST(SessionDialogue, RecordsEveryAnswerWithItsPrompt) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  SessionAnswers answers;
  ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", "", path).ok());
  // The blank is the key, abc is refused, 3000 is taken and #1 is the name. The name is expected
  // as "\#1" in the file, since a line starting with "#" there is a remark or a mark.
  DialogueRun typed_(" abc\n3000\n#1\n", answers, true);
  EXPECT_EQ(typed_.dialogue.taken, (std::vector<std::string>{"<Space>", "3000", "#1"}));
  const std::string bytes = readAll(path);
  EXPECT_NE(bytes.find("\n# Enter any key to continue\n@disclaimer: <Space>\n"
                       "# Enter pressure (psig) at point No. 1         :\n#! refused @point 1 pressure: abc\n"
                       "# Enter pressure (psig) at point No. 1         :\n@point 1 pressure: 3000\n"
                       "# Enter well/lease name :\n@well: \\#1\n#! ends the session\n"),
            std::string::npos)
      << bytes;
}

// The refusal of abc is part of the saved session: its mark agrees with what the dialogue does
// now, so the replay goes on to 3000. The file has no name, so that one answer comes from the
// keys, and the screen must equal that of a session typed throughout.
TEST(SessionDialogue, ReplaysAsTypedAndGoesOnFromTheKeys) {
  SessionAnswers answers = replaying("<Space>\nabc\n#! asked again\n3000\n");
  ScriptedConsole typedAll(typed(" abc\n3000\nSMITH\n"));
  SmallDialogue reference;
  reference.run(typedAll.terminal);
  DialogueRun replayed("SMITH\n", answers);
  EXPECT_EQ(replayed.dialogue.taken, reference.taken);
  EXPECT_EQ(replayed.console.screen(), typedAll.screen());
  EXPECT_EQ(answers.stopNotice(), "");
}

// The console has no keys, so the first keyWaiting can be true just because of the saved <Space>.
// Once readKey has used it up, nothing is waiting.
TEST(SessionDialogue, ThePauseDoesNotWaitWhileAnswersAreSaved) {
  SessionAnswers answers = replaying("<Space>\n");
  ScriptedConsole console;
  console.terminal.setAnswerHook(&answers);
  EXPECT_TRUE(console.terminal.keyWaiting(1000));
  EXPECT_EQ(console.terminal.readKey({"key"}), ' ');
  EXPECT_FALSE(console.terminal.keyWaiting(0));
}

// Here abc carries no mark that it was asked again, so its refusal is news and the replay stops.
// The saved 3000 and SMITH are dropped, not offered to later prompts. The notice goes on a line of
// its own below the prompt, and the prompt is then repeated for the typing.
TEST(SessionDialogue, ARefusedAnswerStopsTheReplayAtItsPrompt) {
  SessionAnswers answers = replaying("<Space>\nabc\n3000\nSMITH\n");
  DialogueRun run("2500\nJONES\n", answers);
  EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2500", "JONES"}));
  EXPECT_EQ(answers.stopNotice(), "w.tarvo, line 3: refused, asked again; type from here.");
  EXPECT_NE(run.console.screen().find("That number is too large.\n"
                                      "Enter pressure (psig) at point No. 1         :\n"
                                      "w.tarvo, line 3: refused, asked again; type from here.\n"
                                      "Enter pressure (psig) at point No. 1         :2500\n"),
            std::string::npos)
      << run.console.screen();
}

// The answer itself stands, but 3000 was saved as the reply to a second asking that does not come
// now. Going on would give it to the name, so the replay stops after 2000 and JONES is typed.
TEST(SessionDialogue, AnAnswerTakenThatWasAskedAgainWhenSavedStopsTheReplay) {
  // The file was corrected by hand: 2000 where abc was refused.
  SessionAnswers answers = replaying("<Space>\n2000\n#! asked again\n3000\nSMITH\n");
  DialogueRun run("JONES\n", answers);
  EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2000", "JONES"}));
  EXPECT_NE(answers.stopNotice().find("line 3: taken, though asked again"), std::string::npos)
      << answers.stopNotice();
}

// Two characters cannot answer a key, and a named key such as <Enter> cannot answer a line. The
// answer that does not fit is not used in part: in the first case the key is the typed x, not the
// a of "ab".
TEST(SessionDialogue, AnswersOfTheWrongKindStopTheReplay) {
  {
    SessionAnswers answers = replaying("ab\n3000\n");
    DialogueRun run("x3000\nSMITH\n", answers);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"x", "3000", "SMITH"}));
    EXPECT_EQ(answers.stopNotice(), "w.tarvo, line 2: a line where a key is asked; type from here.");
  }
  {
    SessionAnswers answers = replaying("<Space>\n<Enter>\n3000\n");
    DialogueRun run("4000\nSMITH\n", answers);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "4000", "SMITH"}));
    EXPECT_EQ(answers.stopNotice(), "w.tarvo, line 3: a key where a line is asked; type from here.");
  }
}

TEST(SessionDialogue, ContinuingTheSameFileKeepsItReplayable) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  // A session whose pressure was mistyped in the file, continued and saved
  // to the same file: the file then replays to the corrected session.
  writeAll(path, kHeader + "<Space>\nabc\n3000\nSMITH\n");
  {
    // The block ends the saving before the file is loaded again below.
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path).ok());
    DialogueRun run("2500\nJONES\n", answers);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2500", "JONES"}));
  }
  {
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, "").ok());
    DialogueRun run("", answers);
    // No keys were given, so a run that did not end early took all three answers from the file.
    EXPECT_FALSE(run.ended) << readAll(path);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2500", "JONES"})) << readAll(path);
    EXPECT_EQ(answers.stopNotice(), "") << readAll(path);
  }
  // And a hand correction that is taken now is kept, unmarked.
  writeAll(path, kHeader + "<Space>\n2000\n#! asked again\n3000\nSMITH\n");
  {
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path).ok());
    DialogueRun run("JONES\n", answers);
  }
  {
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, "").ok());
    // Were 2000 still marked as asked again, this load would stop at it as the last one did, and
    // with no keys JONES could not follow.
    DialogueRun run("", answers);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2000", "JONES"})) << readAll(path);
    EXPECT_EQ(answers.stopNotice(), "") << readAll(path);
  }
}

// With an empty save path the replay stops at abc and two answers are typed, yet the bytes must
// stay as they were. The comparison is the real check, as a read-only mode does not hold back a
// privileged user.
TEST(SessionDialogue, ReplayingNeverWritesTheFile) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  const std::string bytes = kHeader + "<Space>\nabc\n3000\nSMITH\n";
  writeAll(path, bytes);
  ::chmod(path.c_str(), 0444);
  SessionAnswers answers;
  ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, "").ok());
  DialogueRun run("2500\nJONES\n", answers);
  EXPECT_NE(answers.stopNotice(), "");
  EXPECT_EQ(readAll(path), bytes);
}

}  // namespace

namespace {

TEST(SessionDialogue, TheNoticeKeepsToOneRow) {
  // The path alone has 89 characters, more than a row of 80, so the notice falls back to the
  // file's own name. The short path below is shown whole.
  const std::string longPath = "/home/engineer/wells/" + std::string(60, 'x') + "/w.tarvo";
  SessionAnswers answers = replaying("ab\n", longPath);
  DialogueRun run(" 1\nA\n", answers);
  EXPECT_EQ(answers.stopNotice(), "w.tarvo, line 2: a line where a key is asked; type from here.");
  SessionAnswers shortName = replaying("ab\n", "/tmp/w.tarvo");
  DialogueRun again(" 1\nA\n", shortName);
  EXPECT_EQ(shortName.stopNotice(), "/tmp/w.tarvo, line 2: a line where a key is asked; type from here.");
  // The whole path while the row holds it, to its last column but one.
  const std::string rest = ", line 2: a line where a key is asked; type from here.";
  for (const size_t width : {size_t{79}, size_t{80}}) {
    // The 9 stands for the first "/" and the 8 characters of "/w.tarvo". The rest of the notice
    // has 54, so a width of 79 gives 16 letters d and a path of 25, shown whole; a width of 80
    // gives one letter more and just the name is shown.
    const std::string path = "/" + std::string(width - rest.size() - 9, 'd') + "/w.tarvo";
    ASSERT_EQ(path.size() + rest.size(), width);
    SessionAnswers named = replaying("ab\n", path);
    DialogueRun run(" 1\nA\n", named);
    EXPECT_EQ(named.stopNotice(), (width < 80 ? path : "w.tarvo") + rest) << width;
  }
}

// A replay that stops at the file's very first answer, saved to the same
// file: the answers typed from there replace all the file's, and the file
// the program wrote loads again and replays to them.
TEST(SessionDialogue, AStopAtTheFirstAnswerKeepsTheSameFileReplayable) {
  const std::string format2 = "# tarvo session file, format 2, tarvo 1.0.0, saved 2027-01-04 10:00 UTC\n";
  struct Case {
    std::string name;
    std::string body;
    bool withKey;
    std::string keys;  // typed from the stop
    std::vector<std::string> taken;
  };
  // In the first two cases no saved answer is accepted, so all of `taken` is typed. In the last
  // two 2000 is accepted although marked as refused, the replay stops behind it, and 4000 must not
  // turn up as the name.
  const std::vector<Case> cases = {
      {"an answer of another wait", "@well: JONES\n", true, " 3000\nSMITH\n", {"<Space>", "3000", "SMITH"}},
      {"an answer refused now", "@point 1 pressure: abc\n@well: JONES\n", false, "3000\nSMITH\n",
       {"3000", "SMITH"}},
      {"an answer taken, refused when saved", "#! refused @point 1 pressure: 2000\n@point 1 pressure: 4000\n",
       false, "SMITH\n", {"2000", "SMITH"}},
      {"the same, in the older form", "@point 1 pressure: 2000\n#! refused\n@point 1 pressure: 4000\n", false,
       "SMITH\n", {"2000", "SMITH"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = folder.file("w.tarvo");
    writeAll(path, format2 + c.body);
    {
      SessionAnswers answers;
      ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path).ok()) << c.name;
      DialogueRun run(c.keys, answers, false, c.withKey);
      EXPECT_NE(answers.stopNotice(), "") << c.name;
      EXPECT_EQ(run.dialogue.taken, c.taken) << c.name;
    }
    const std::string bytes = readAll(path);
    SessionAnswers again;
    const platform::Status loaded = platform::startSessionFiles(again, "tarvo", "1.0.0", path, "");
    ASSERT_TRUE(loaded) << c.name << ": " << loaded.reason() << "\n" << bytes;
    // The same answers are expected as in the first run, now without a key typed: an old answer
    // left in the file would show here as a wrong value, a stop notice or an early end.
    DialogueRun replayed("", again, false, c.withKey);
    EXPECT_EQ(replayed.dialogue.taken, c.taken) << c.name << "\n" << bytes;
    EXPECT_EQ(again.stopNotice(), "") << c.name << "\n" << bytes;
    EXPECT_FALSE(replayed.ended) << c.name << "\n" << bytes;
  }
}

// A notice wider than the row (a long name of a wait) is broken at a
// blank, never inside a word.
TEST(SessionDialogue, ALongNoticeBreaksOnlyAtBlanks) {
  // 35 letters put "type" across the 80th column, were it not broken.
  const std::string wait(35, 'w');
  const std::string format2 = "# tarvo session file, format 2, tarvo 1.0.0, saved 2027-01-04 10:00 UTC\n";
  SessionAnswers answers;
  const SessionRead read =
      parseSession(format2 + "@disclaimer: <Space>\n@point 1 pressure: 1\n@" + wait + ": x\n", "tarvo");
  ASSERT_TRUE(read) << read.reason();
  answers.replay(*read, "w.tarvo");
  DialogueRun run("A\n", answers);
  // Up to the semicolon this has 78 characters, and the blank after it is the 79th, so "type"
  // would take columns 80 to 83. stopNotice gives the text unbroken; the line break is expected on
  // the screen, in place of that blank.
  const std::string notice = "w.tarvo, line 4: saved at \"" + wait + "\", asked \"well\"; type from here.";
  ASSERT_EQ(answers.stopNotice(), notice);
  ASSERT_GT(notice.size(), 80u);
  const std::string screen = run.console.screen();
  EXPECT_NE(screen.find("w.tarvo, line 4: saved at \"" + wait + "\", asked \"well\";\ntype from here.\n"),
            std::string::npos)
      << screen;
}

}  // namespace
