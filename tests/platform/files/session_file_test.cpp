/*
 * Checks the session file from both ends: how answers are written and parsed back, and how a saved
 * session drives a dialogue. The parsing tests put a header before a short body and compare the
 * answers, or the reason for refusal, with what is expected. The dialogue tests hang a
 * SessionAnswers on a scripted terminal as its answer hook, so that saved answers are taken first
 * and typed keys after them. The hook must be set before the dialogue asks anything. The memory
 * tests run in child processes, because a lowered limit would stay with the test program.
 */
#include "platform/files/session_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scripted_terminal.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::keyFromLine;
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

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// before a test reads it. Binary mode keeps line ends and marks just as given.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// --- Keys ---------------------------------------------------------------

TEST(SessionKeys, EveryKeyReadsBackAsItself) {
  // Negative codes have a written form that keyFromLine() takes back, but a file that holds one is
  // refused, so they go through a branch of their own below.
  std::vector<int> keys = {-1, -100000};
  for (int key = 0; key < 0x3000; ++key) keys.push_back(key);
  // This range runs across the surrogates, 0xD800 to 0xDFFF, which have no UTF-8 form of their own
  // and so cannot stand in the file as plain characters.
  for (int key = 0xD7F0; key < 0xE010; ++key) keys.push_back(key);
  // Starts just below 0x10FFFF, the last Unicode code point, and goes on through the codes above
  // it up to kKeyOther.
  for (int key = 0x10FFF0; key <= platform::kKeyOther; ++key) keys.push_back(key);
  for (int key : keys) {
    const std::string line = keyLine(key);
    // ASSERT stops at the first key that fails; with thousands of keys, EXPECT could bury the
    // cause under repeated messages.
    ASSERT_EQ(keyFromLine(line), std::optional<int>(key)) << key << " as " << line;
    // In a file, too, it is that key and no line; no key has a code below 0.
    const SessionRead read = parse("# prompt\n" + line + "\n");
    if (key < 0) {
      EXPECT_FALSE(read) << line;
      EXPECT_NE(read.reason().find("no key is named " + line), std::string::npos) << read.reason();
      continue;
    }
    ASSERT_TRUE(read) << key << " as " << line << ": " << read.reason();
    ASSERT_EQ(read->answers().size(), 1u);
    EXPECT_EQ(read->answers()[0].key, key) << line;
  }
}

TEST(SessionKeys, NamesAsWrittenInTheFile) {
  // A control key is named by the letter 64 above its code: 10 gives J (74), 21 gives U (85), 0
  // gives @ (64). 0x85 is a control character beyond that range and is written by its code point.
  // The characters '#', '<' and the backslash get a backslash in front, since at the start of a
  // line they mean something else.
  const std::vector<std::pair<int, std::string>> cases = {
      {platform::kKeyEnter, "<Enter>"},   {platform::kKeyEscape, "<Esc>"}, {platform::kKeyUp, "<Up>"},
      {platform::kKeyF1, "<F1>"},         {platform::kKeyF12, "<F12>"},    {platform::kKeyPageDown, "<PageDown>"},
      {platform::kKeyBackspace, "<Backspace>"}, {platform::kKeyRubout, "<Rubout>"}, {platform::kKeyOther, "<Other>"},
      {' ', "<Space>"},  {'\n', "<Ctrl-J>"}, {21, "<Ctrl-U>"}, {0, "<Ctrl-@>"}, {0x85, "<U+0085>"},
      {'y', "y"},        {0xE9, "\xC3\xA9"}, {'#', "\\#"},     {'<', "\\<"},   {'\\', "\\\\"},
  };
  for (const auto& [key, line] : cases) EXPECT_EQ(keyLine(key), line) << key;
  // Read as written by hand.
  EXPECT_EQ(keyFromLine(" "), std::optional<int>(' '));
  // Reading takes more spellings than writing gives: Escape is written <Esc>, and a bare blank is
  // read as the key that is written <Space>.
  EXPECT_EQ(keyFromLine("<Escape>"), std::optional<int>(platform::kKeyEscape));
  EXPECT_EQ(keyFromLine("<Ctrl-M>"), std::optional<int>(13));
  // A name or code point out of range gives no key at all, not the nearest one, and so does a text
  // of more than one character.
  EXPECT_EQ(keyFromLine("<F13>"), std::nullopt);
  EXPECT_EQ(keyFromLine("<U+110000>"), std::nullopt);
  EXPECT_EQ(keyFromLine("ab"), std::nullopt);
  EXPECT_EQ(keyFromLine(""), std::nullopt);
}

// --- Lines --------------------------------------------------------------

TEST(SessionLines, EveryLineReadsBackAsItself) {
  // Texts chosen because they could be mistaken for something else in the file: comments, marks,
  // key names, escapes, control characters, blanks at either end and the empty line.
  const std::vector<std::string> lines = {
      "",       "ACME GAS", "3000",      "#1 well",  "# not a comment", "<Enter>", "<5", "\\",  "\\\\x41",
      "a\\b",   "\\#",      "a\tb",      "a\rb",     "\x1b[A",          "x\x7f",   " ", "  lead", "trail  ",
      "Pérez",  "日本語",   "\xEF\xBF\xBD", "#! asked again", "\\x41",  "<",      "#",
  };
  for (const std::string& text : lines) {
    const std::string written = platform::answerLine(text);
    // A line break in the written form would split one answer into two and shift each answer after
    // it to the wrong prompt.
    ASSERT_EQ(written.find('\n'), std::string::npos) << text;
    const SessionRead read = parse("# prompt\n" + written + "\n");
    ASSERT_TRUE(read) << "'" << text << "' as '" << written << "': " << read.reason();
    ASSERT_EQ(read->answers().size(), 1u) << written;
    // The text "<Enter>" must come back as a typed line and not as the Enter key, so the kind is
    // checked as well as the text.
    EXPECT_TRUE(read->answers()[0].asLine) << written;
    EXPECT_EQ(read->answers()[0].text, text) << "written as '" << written << "'";
  }
}

TEST(SessionLines, EscapedOnlyWhenTheyWouldReadOtherwise) {
  EXPECT_EQ(platform::answerLine("ACME GAS"), "ACME GAS");
  // A backslash inside the text needs no escape, because only one at the start of the line turns
  // escapes on.
  EXPECT_EQ(platform::answerLine("a\\b"), "a\\b");
  EXPECT_EQ(platform::answerLine("#1 well"), "\\#1 well");
  EXPECT_EQ(platform::answerLine("<Enter>"), "\\<Enter>");
  // The text is \x41. The first backslash of the written form turns escapes on, the next two stand
  // for one backslash, and x41 follows as plain characters. Left as it was, the text would not
  // come back as typed.
  EXPECT_EQ(platform::answerLine("\\x41"), "\\\\\\x41");
  // The tab becomes \x09, and the line then needs a leading backslash, or the reader would take
  // \x09 as four plain characters.
  EXPECT_EQ(platform::answerLine("a\tb"), "\\a\\x09b");
}

TEST(SessionLines, HandWrittenEscapesKeepStrayBackslashes) {
  // In the third line the first backslash turns escapes on, \x41 becomes "A", and \x4 stays as it
  // is because it has only one hex digit. In the first line \w is no escape, so its backslash
  // stays too.
  const SessionRead read = parse("\\#1 \\well\n\\<Enter>\n\\\\x41\\x4\n");
  ASSERT_TRUE(read) << read.reason();
  const auto answers = read->answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].text, "#1 \\well");
  EXPECT_EQ(answers[1].text, "<Enter>");
  EXPECT_TRUE(answers[1].asLine);
  EXPECT_EQ(answers[2].text, "A\\x4");
}

// --- Files --------------------------------------------------------------

TEST(SessionFiles, CommentsBlankLinesAndLineNumbers) {
  const SessionRead read = parse("# Enter operators name  :\nACME\n# a note of my own\n\n<Enter>\n1\n");
  ASSERT_TRUE(read) << read.reason();
  const auto answers = read->answers();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].line, 3);
  EXPECT_EQ(answers[0].text, "ACME");
  // A key of -1 says that the line cannot answer a prompt for a key. An answer of one character
  // can serve as either, so "1" below has both a text and a key.
  EXPECT_EQ(answers[0].key, -1);
  EXPECT_EQ(answers[1].line, 5);
  EXPECT_EQ(answers[1].text, "");
  EXPECT_EQ(answers[1].key, -1);
  EXPECT_FALSE(answers[2].asLine);
  EXPECT_EQ(answers[2].key, platform::kKeyEnter);
  EXPECT_EQ(answers[3].text, "1");
  EXPECT_EQ(answers[3].key, '1');
  EXPECT_EQ(read->lastLine, 7);
}

TEST(SessionFiles, WindowsLineEndsAndAByteOrderMarkReadTheSame) {
  const std::string body = "# prompt\nACME\n<Enter>\n";
  std::string windows = "\xEF\xBB\xBF";
  // The header gets CR LF as well, as in a file saved whole by an editor; a stray CR must not end
  // up in the text or spoil the key name.
  for (char c : kHeader + body) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const SessionRead plain = parse(body);
  const SessionRead edited = parseSession(windows, "tarvo");
  ASSERT_TRUE(edited) << edited.reason();
  ASSERT_EQ(edited->answers().size(), plain->answers().size());
  EXPECT_EQ(edited->answers()[0].text, "ACME");
  EXPECT_EQ(edited->answers()[1].key, platform::kKeyEnter);
}

TEST(SessionFiles, MarksOfAnswersAskedAgainAndOfAnswersNotUsed) {
  const SessionRead read = parse("abc\n#! asked again\n100\n7\n8\n#! goes on after line 4\n9\n");
  ASSERT_TRUE(read) << read.reason();
  const auto answers = read->answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].text, "abc");
  EXPECT_TRUE(answers[0].askedAgain);
  EXPECT_EQ(answers[1].text, "100");
  EXPECT_FALSE(answers[1].askedAgain);
  EXPECT_EQ(answers[2].text, "9");
  EXPECT_EQ(answers[2].line, 8);
}

TEST(SessionFiles, BadFilesAreRefusedWithTheirReason) {
  struct Case {
    // The name only labels a failure. The reason is a part of the expected message, so the words
    // around it may change.
    std::string name;
    std::string bytes;
    std::string reason;
  };
  // Bytes with a NUL in them are given with their length, since a plain literal would end at the
  // first NUL and the case would test something shorter.
  const std::vector<Case> cases = {
      {"empty", "", "is empty"},
      {"a byte-order mark alone", "\xEF\xBB\xBF", "is empty"},
      {"a NUL byte", kHeader + std::string("AC\0ME\n", 6), "binary data (a NUL byte on line 2)"},
      {"UTF-16", std::string("\xFF\xFE#\0 \0", 6), "is not UTF-8 text (line 1)"},
      {"UTF-16 without its mark", std::string("#\0 \0t\0", 6), "binary data (a NUL byte on line 1)"},
      {"a control character", kHeader + "ok\n\x1b[A\n", "binary data (a control character on line 3)"},
      {"Latin-1", kHeader + "P\xE9rez\n", "is not UTF-8 text (line 2)"},
      {"a cut UTF-8 character", kHeader + "P\xC3", "is not UTF-8 text (line 2)"},
      {"no header", "ACME\n", "is not a session file"},
      {"a header without format", "# tarvo session file, format x\n", "names no format"},
      {"the other program's", "# belko session file, format 1, belko 1.0.0, saved x\n",
       "was saved by belko, not by tarvo"},
      {"a newer format", "# tarvo session file, format 3, tarvo 9.0\n",
       "is in format 3, newer than this tarvo reads (2)"},
      {"an unknown key name", kHeader + "<Enterr>\n", "line 2: no key is named <Enterr>"},
      {"a mark before any answer", kHeader + "#! asked again\n", "line 2: \"#! asked again\" follows no answer"},
      {"a forward reference", kHeader + "1\n#! goes on after line 9\n", "line 3: no line 9 before it"},
  };
  for (const Case& c : cases) {
    const SessionRead read = parseSession(c.bytes, "tarvo");
    EXPECT_FALSE(read) << c.name;
    EXPECT_NE(read.reason().find(c.reason), std::string::npos) << c.name << ": " << read.reason();
  }
}

TEST(SessionFiles, FilesThatCannotBeReadAreRefused) {
  TempFolder folder;
  // An empty name stands for the folder itself, which exists but holds no bytes to read.
  EXPECT_NE(platform::readSessionFile(folder.file(""), "tarvo").reason().find("is a folder"), std::string::npos);
  EXPECT_NE(platform::readSessionFile(folder.file("missing"), "tarvo").reason().find("cannot be read"), std::string::npos);
  // Opening a FIFO to read waits until someone opens it to write, so its kind has to be found out
  // first; otherwise this test would hang instead of failing.
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(platform::readSessionFile(fifo, "tarvo").reason().find("not a regular file"), std::string::npos);
  // Root may read a file whatever its mode, so the locked file proves nothing when the tests run
  // as root.
  if (::geteuid() != 0) {
    const std::string locked = folder.file("locked");
    writeAll(locked, kHeader);
    ::chmod(locked.c_str(), 0);
    EXPECT_NE(platform::readSessionFile(locked, "tarvo").reason().find("cannot be read"), std::string::npos);
  }
  const std::string good = folder.file("good");
  writeAll(good, kHeader + "# p\nACME\n");
  const SessionRead read = platform::readSessionFile(good, "tarvo");
  ASSERT_TRUE(read) << read.reason();
  EXPECT_EQ(read->answers().size(), 1u);
}

// --- In a dialogue ------------------------------------------------------

// A small dialogue as the programs hold one: a key, then a number asked
// again with a reason until it is a number, then a name.
struct SmallDialogue {
  // The text in each Wait is the name under which its answer is recorded, as in "@disclaimer:
  // <Space>".
  const platform::Wait kKey{"disclaimer"};
  const platform::Wait kPressure{"point 1 pressure"};
  const platform::Wait kWell{"well"};
  std::vector<std::string> taken;
  bool ends = false;  // the name ends the session
  void run(platform::Terminal& terminal) {
    terminal.write("\n\n     Enter any key to continue ");
    // The key is kept in its written form, so keys and lines can be compared in one list of
    // strings.
    taken.push_back(keyLine(terminal.readKey(kKey)));
    terminal.clear();
    terminal.moveCursor(0, 0);
    // Held in a variable because the same prompt is written again after a refusal, and the
    // recorded file shows it before each try.
    const char* prompt = "Enter pressure (psig) at point No. 1         :";
    terminal.write(prompt);
    for (;;) {
      const std::string line = terminal.readLine(kPressure);
      // Only a line of digits is taken. An empty line is refused as well; without the first test
      // it would pass, as it has no character that is not a digit.
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        taken.push_back(line);
        break;
      }
      // The refusal is told before the reason and the new prompt are written. A replay that stops
      // on it can then show its notice below that prompt.
      terminal.refused(kPressure);
      terminal.write("That number is too large.\n");
      terminal.write(prompt);
    }
    terminal.write("Enter well/lease name :");
    taken.push_back(terminal.readLine(kWell));
    // Leaves "#! ends the session" in a file that is being recorded.
    if (ends) terminal.sessionEnded();
  }
};

// Runs the whole dialogue in its constructor, so a test only has to look at the members
// afterwards. The terminal is given the address of answers, so the caller's object has to outlive
// the run.
struct DialogueRun {
  DialogueRun(const std::string& keys, SessionAnswers& answers, bool ends = false) : console(typed(keys)) {
    console.terminal.setAnswerHook(&answers);
    dialogue.ends = ends;
    try {
      dialogue.run(console.terminal);
    } catch (const InputEnded&) {
      // Reached when the dialogue asks for more than the saved answers and the typed keys hold.
      // The answers taken up to then stay in dialogue.taken.
      ended = true;
    }
  }
  ScriptedConsole console;
  SmallDialogue dialogue;
  bool ended = false;
};

SessionAnswers replaying(const std::string& body, const std::string& name = "w.tarvo") {
  SessionAnswers answers;
  const SessionRead read = parse(body);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(read) << read.reason();
  answers.replay(*read, name);
  return answers;
}

TEST(SessionDialogue, RecordsEveryAnswerWithItsPrompt) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  SessionAnswers answers;
  // The fourth argument is the file to replay and the fifth the file to save to. Here nothing is
  // replayed, and a new file is written.
  ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", "", path).ok());
  // The blank answers the key prompt without a newline; "abc" is refused, so the pressure is asked
  // twice.
  DialogueRun typed_(" abc\n3000\n#1\n", answers, true);
  EXPECT_EQ(typed_.dialogue.taken, (std::vector<std::string>{"<Space>", "3000", "#1"}));
  // Read while answers is still alive: what was typed must be in the file by now, not only once
  // the object is gone. The header is left out of the comparison because it holds the time of
  // saving.
  const std::string bytes = readAll(path);
  EXPECT_NE(bytes.find("\n# Enter any key to continue\n@disclaimer: <Space>\n"
                       "# Enter pressure (psig) at point No. 1         :\n@point 1 pressure: abc\n#! refused\n"
                       "# Enter pressure (psig) at point No. 1         :\n@point 1 pressure: 3000\n"
                       "# Enter well/lease name :\n@well: \\#1\n#! ends the session\n"),
            std::string::npos)
      << bytes;
}

TEST(SessionDialogue, ReplaysAsTypedAndGoesOnFromTheKeys) {
  // "abc" was refused when saved and is refused again now, which agrees with its mark, so the
  // replay goes on. It then runs out at the name, and SMITH comes from the keys. Running out is no
  // reason for a notice.
  SessionAnswers answers = replaying("<Space>\nabc\n#! asked again\n3000\n");
  // The reference run has no hook and gets each answer from the keys; the replay must leave the
  // same screen behind.
  ScriptedConsole typedAll(typed(" abc\n3000\nSMITH\n"));
  SmallDialogue reference;
  reference.run(typedAll.terminal);
  DialogueRun replayed("SMITH\n", answers);
  EXPECT_EQ(replayed.dialogue.taken, reference.taken);
  EXPECT_EQ(replayed.console.screen(), typedAll.screen());
  EXPECT_EQ(answers.stopNotice(), "");
}

TEST(SessionDialogue, ThePauseDoesNotWaitWhileAnswersAreSaved) {
  SessionAnswers answers = replaying("<Space>\n");
  // No keys are typed here, so only the saved answer can make keyWaiting() true. Once that answer
  // has been read, it must be false again.
  ScriptedConsole console;
  console.terminal.setAnswerHook(&answers);
  EXPECT_TRUE(console.terminal.keyWaiting(1000));
  EXPECT_EQ(console.terminal.readKey({"key"}), ' ');
  EXPECT_FALSE(console.terminal.keyWaiting(0));
}

TEST(SessionDialogue, ARefusedAnswerStopsTheReplayAtItsPrompt) {
  // "abc" has no mark, so its refusal does not agree with the file. Had the replay gone on, 3000
  // might answer a prompt it was not meant for; instead 3000 and SMITH are left unused.
  SessionAnswers answers = replaying("<Space>\nabc\n3000\nSMITH\n");
  DialogueRun run("2500\nJONES\n", answers);
  EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2500", "JONES"}));
  EXPECT_EQ(answers.stopNotice(), "w.tarvo, line 3: refused, asked again; type from here.");
  // The order on the screen matters: the program's reason, its prompt, the notice on a row of its
  // own, then the prompt again so that the user types right after it.
  EXPECT_NE(run.console.screen().find("That number is too large.\n"
                                      "Enter pressure (psig) at point No. 1         :\n"
                                      "w.tarvo, line 3: refused, asked again; type from here.\n"
                                      "Enter pressure (psig) at point No. 1         :2500\n"),
            std::string::npos)
      << run.console.screen();
}

TEST(SessionDialogue, AnAnswerTakenThatWasAskedAgainWhenSavedStopsTheReplay) {
  // The file was corrected by hand: 2000 where abc was refused.
  SessionAnswers answers = replaying("<Space>\n2000\n#! asked again\n3000\nSMITH\n");
  DialogueRun run("JONES\n", answers);
  EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2000", "JONES"}));
  EXPECT_NE(answers.stopNotice().find("line 3: taken, though asked again"), std::string::npos)
      << answers.stopNotice();
}

TEST(SessionDialogue, AnswersOfTheWrongKindStopTheReplay) {
  {
    // A line of two characters cannot stand for a key. The typed "x" answers that prompt, and the
    // rest of the keys go to the later ones.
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
    // The same path is replayed and saved to. The inner scope ends this session before the file is
    // opened again below.
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path).ok());
    DialogueRun run("2500\nJONES\n", answers);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2500", "JONES"}));
  }
  {
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, "").ok());
    DialogueRun run("", answers);
    // No keys were given, so one prompt without a saved answer would have ended the dialogue
    // early.
    EXPECT_FALSE(run.ended) << readAll(path);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2500", "JONES"})) << readAll(path);
    EXPECT_EQ(answers.stopNotice(), "") << readAll(path);
  }
  // And a hand correction that is taken now is kept, unmarked.
  writeAll(path, kHeader + "<Space>\n2000\n#! asked again\n3000\nSMITH\n");
  {
    // Now 2000 is taken although marked as asked again. If continuing left that mark in force, the
    // next replay would stop at the same place with a notice.
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, path).ok());
    DialogueRun run("JONES\n", answers);
  }
  {
    SessionAnswers answers;
    ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, "").ok());
    DialogueRun run("", answers);
    EXPECT_EQ(run.dialogue.taken, (std::vector<std::string>{"<Space>", "2000", "JONES"})) << readAll(path);
    EXPECT_EQ(answers.stopNotice(), "") << readAll(path);
  }
}

TEST(SessionDialogue, ReplayingNeverWritesTheFile) {
  TempFolder folder;
  const std::string path = folder.file("w.tarvo");
  const std::string bytes = kHeader + "<Space>\nabc\n3000\nSMITH\n";
  writeAll(path, bytes);
  ::chmod(path.c_str(), 0444);
  // With no file to save to, the answers typed after the replay stops are kept nowhere, and the
  // read-only file need not be opened for writing.
  SessionAnswers answers;
  ASSERT_TRUE(platform::startSessionFiles(answers, "tarvo", "1.0.0", path, "").ok());
  DialogueRun run("2500\nJONES\n", answers);
  EXPECT_NE(answers.stopNotice(), "");
  EXPECT_EQ(readAll(path), bytes);
}

}  // namespace

namespace {

TEST(SessionDialogue, TheNoticeKeepsToOneRow) {
  // The path is 21 + 60 + 8 = 89 characters, more than a row of 80 by itself, so the notice falls
  // back to the name of the file. The short path below fits and is shown whole.
  const std::string longPath = "/home/engineer/wells/" + std::string(60, 'x') + "/w.tarvo";
  SessionAnswers answers = replaying("ab\n", longPath);
  DialogueRun run(" 1\nA\n", answers);
  EXPECT_EQ(answers.stopNotice(), "w.tarvo, line 2: a line where a key is asked; type from here.");
  SessionAnswers shortName = replaying("ab\n", "/tmp/w.tarvo");
  DialogueRun again(" 1\nA\n", shortName);
  EXPECT_EQ(shortName.stopNotice(), "/tmp/w.tarvo, line 2: a line where a key is asked; type from here.");
}

}  // namespace


namespace {

// The body's status in a child process of its own, or 128 and the signal
// that ended it.
int inChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit() leaves without running exit handlers or flushing buffers copied from the parent, so
  // test output is not printed twice. A failed EXPECT in the child would not reach the parent
  // either, so the body reports by its status.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exception that nobody catches ends in abort, signal 6, and gives 134, which none of the
  // bodies below returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int underMemoryLimit(rlim_t bytes, const std::function<int()>& body) {
  return inChild([&] {
    // Sets the soft and the hard limit together. An ordinary process cannot raise the hard one
    // again, which is why this happens in a child.
    const rlimit limit{bytes, bytes};
    // 10 is apart from the statuses of the bodies, so a limit that could not be set is not taken
    // for a result of the parser.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 10;
    return body();
  });
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature and GCC through a macro. If both hold, the
// second definition is the same as the first, which the language allows.
#define SESSION_FILE_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SESSION_FILE_TEST_SANITIZED 1
#endif

// The largest file a session may be, of empty answers: read in memory in
// proportion to its answers, well under a gigabyte; under a tighter limit
// it is refused with a reason, never ended by an exception.
TEST(SessionFiles, TheLargestFileIsReadInMemoryInProportionToItsAnswers) {
#ifdef SESSION_FILE_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers take memory of their own";
#else
  // Leaves room for the header and for "x\n", so the file built in parsed() is exactly
  // kLargestSessionFile bytes long.
  const std::size_t blanks = platform::kLargestSessionFile - kHeader.size() - 2;
  const auto parsed = [blanks](const std::string& header) {
    const std::string bytes = header + std::string(blanks, '\n') + "x\n";
    const SessionRead read = parseSession(bytes, "tarvo");
    // Statuses: 0 is the right number of answers, 2 a refusal for another reason, 3 a refusal that
    // speaks of memory, 4 a wrong count.
    if (!read) return read.reason().find("memory") != std::string::npos ? 3 : 2;
    return read->answers().size() == (header == kHeader ? blanks + 1 : 0) ? 0 : 4;
  };
  // Format 1: every empty line an answer.
  EXPECT_EQ(underMemoryLimit(rlim_t{1} << 30, [&] { return parsed(kHeader); }), 0);
  // Format 2: empty lines are no answers, and "x" is no answer either.
  const std::string format2 = "# tarvo session file, format 2, tarvo 1.0.0, saved 2026-12-25 10:00 UTC\n";
  // The named answer at the end shows that the reader got through the blank lines and did not just
  // give up on them.
  EXPECT_EQ(underMemoryLimit(rlim_t{1} << 30, [&] {
              const std::string bytes = format2 + std::string(blanks - 1, '\n') + "@operator: x\n";
              const SessionRead read = parseSession(bytes, "tarvo");
              return read && read->answers().size() == 1 ? 0 : 2;
            }),
            0);
  // Under 160 MiB both outcomes are right, as it depends on the platform whether the answers fit.
  // Wrong would be a refusal for another reason, a wrong count or death by a signal.
  const int tight = underMemoryLimit(rlim_t{160} << 20, [&] { return parsed(kHeader); });
  EXPECT_TRUE(tight == 0 || tight == 3) << "status " << tight;
#endif
}

}  // namespace
