/*
 * Checks the text format of a session without touching the disk: keys and lines to text and back,
 * comments and marks, encodings, and the reasons for refusing bad input. The tests build the bytes
 * in memory and hand them to parseSession(), then look at the answers or at the reason. Format 1
 * takes bare lines as answers, while format 2 names the wait before each answer, so the header
 * chosen decides how a body is read. The last tests set a memory limit in a child process and
 * learn the outcome from its exit status.
 */
#include "platform/files/session_format.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/utf8.h"
#include "platform/terminal/keys.h"

namespace {

using platform::keyFromLine;
using platform::keyLine;
using platform::parseSession;
using SessionRead = platform::Result<platform::SessionScript>;

const std::string kHeader = "# tarvo session file, format 1, tarvo 1.0.0, saved 2026-12-23 10:00 UTC\n";

SessionRead parse(const std::string& body) { return parseSession(kHeader + body, "tarvo"); }

// --- Keys ---------------------------------------------------------------

TEST(SessionKeys, EveryKeyReadsBackAsItself) {
  // Codes below 0 can be written and read back by the two key functions, yet the parser must not
  // let them in from a file.
  std::vector<int> keys = {-1, -100000};
  for (int key = 0; key < 0x3000; ++key) keys.push_back(key);
  // Covers both edges of the surrogates, 0xD800 to 0xDFFF, where encoding a key as one UTF-8
  // character is not possible.
  for (int key = 0xD7F0; key < 0xE010; ++key) keys.push_back(key);
  for (int key = 0x10FFF0; key <= platform::kKeyOther; ++key) keys.push_back(key);
  for (int key : keys) {
    const std::string line = keyLine(key);
    ASSERT_EQ(keyFromLine(line), std::optional<int>(key)) << key << " as " << line;
    // In a file, too, it is that key and no line; no key has a code below 0.
    const SessionRead read = parse("# prompt\n" + line + "\n");
    // The parser refuses the name itself, and its reason repeats the name as it stands in the
    // file, so the user can find it.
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
  // Pairs of a code and its one written form. A key that shows as a character is written as that
  // character, so 0xE9 becomes its two UTF-8 bytes, while blanks and control codes get a name in
  // angle brackets.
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
  EXPECT_EQ(keyFromLine("<Escape>"), std::optional<int>(platform::kKeyEscape));
  // 13 is M (77) less 64, the usual count for control keys.
  EXPECT_EQ(keyFromLine("<Ctrl-M>"), std::optional<int>(13));
  EXPECT_EQ(keyFromLine("<F13>"), std::nullopt);
  // 0x110000 is one past the last Unicode code point, 0x10FFFF.
  EXPECT_EQ(keyFromLine("<U+110000>"), std::nullopt);
  EXPECT_EQ(keyFromLine("ab"), std::nullopt);
  EXPECT_EQ(keyFromLine(""), std::nullopt);
}

// --- Lines --------------------------------------------------------------

TEST(SessionLines, EveryLineReadsBackAsItself) {
  // Each text here has something the reader could misread if it were written as it is, or is a
  // plain one to compare with.
  const std::vector<std::string> lines = {
      "",       "ACME GAS", "3000",      "#1 well",  "# not a comment", "<Enter>", "<5", "\\",  "\\\\x41",
      "a\\b",   "\\#",      "a\tb",      "a\rb",     "\x1b[A",          "x\x7f",   " ", "  lead", "trail  ",
      "Pérez",  "日本語",   "\xEF\xBF\xBD", "#! asked again", "\\x41",  "<",      "#",
  };
  for (const std::string& text : lines) {
    const std::string written = platform::answerLine(text);
    // One answer must stay on one line, because the parser takes the file line by line.
    ASSERT_EQ(written.find('\n'), std::string::npos) << text;
    const SessionRead read = parse("# prompt\n" + written + "\n");
    ASSERT_TRUE(read) << "'" << text << "' as '" << written << "': " << read.reason();
    ASSERT_EQ(read->answers().size(), 1u) << written;
    EXPECT_TRUE(read->answers()[0].asLine) << written;
    EXPECT_EQ(read->answers()[0].text, text) << "written as '" << written << "'";
  }
}

TEST(SessionLines, EscapedOnlyWhenTheyWouldReadOtherwise) {
  EXPECT_EQ(platform::answerLine("ACME GAS"), "ACME GAS");
  EXPECT_EQ(platform::answerLine("a\\b"), "a\\b");
  // Without the backslash this answer would be read as a comment and lost, and the next one would
  // take its place.
  EXPECT_EQ(platform::answerLine("#1 well"), "\\#1 well");
  EXPECT_EQ(platform::answerLine("<Enter>"), "\\<Enter>");
  // Reading undoes it from the left: the first backslash is dropped as the sign of an escaped
  // line, the pair after it gives one, and "x41" is added, which makes \x41 again.
  EXPECT_EQ(platform::answerLine("\\x41"), "\\\\\\x41");
  EXPECT_EQ(platform::answerLine("a\tb"), "\\a\\x09b");
}

TEST(SessionLines, HandWrittenEscapesKeepStrayBackslashes) {
  // Someone who writes the file by hand may not know the escapes, so a backslash that starts none
  // is kept as text. \x41 has its two hex digits and turns into "A"; \x4 has one and stays.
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
  EXPECT_EQ(answers[0].key, -1);
  EXPECT_EQ(answers[1].line, 5);
  // In format 1 an empty line is an answer, namely the bare Enter at a prompt for a line. It has
  // no key, unlike <Enter>, which is a key and no line.
  EXPECT_EQ(answers[1].text, "");
  EXPECT_EQ(answers[1].key, -1);
  EXPECT_FALSE(answers[2].asLine);
  EXPECT_EQ(answers[2].key, platform::kKeyEnter);
  EXPECT_EQ(answers[3].text, "1");
  EXPECT_EQ(answers[3].key, '1');
  // The last line read, which here is also the line of the last answer.
  EXPECT_EQ(read->lastLine, 7);
}

TEST(SessionFiles, WindowsLineEndsAndAByteOrderMarkReadTheSame) {
  const std::string body = "# prompt\nACME\n<Enter>\n";
  std::string windows = "\xEF\xBB\xBF";
  // Only the line ends and the mark differ from the plain text, so any difference in the answers
  // comes from those.
  for (char c : kHeader + body) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const SessionRead plain = parse(body);
  const SessionRead edited = parseSession(windows, "tarvo");
  ASSERT_TRUE(edited) << edited.reason();
  ASSERT_EQ(edited->answers().size(), plain->answers().size());
  EXPECT_EQ(edited->answers()[0].text, "ACME");
  EXPECT_EQ(edited->answers()[1].key, platform::kKeyEnter);
}

// UTF-16 as Windows' editors save it, from UTF-8 text.
std::string utf16(const std::string& utf8, bool little) {
  // The byte order mark is U+FEFF in the byte order chosen, which is how a reader tells the two
  // forms apart.
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char32_t c : platform::decodeUtf8(utf8)) {
    const auto unit = [&](char16_t u) {
      const char high = static_cast<char>(u >> 8);
      const char low = static_cast<char>(u & 0xFF);
      out += little ? std::string{low, high} : std::string{high, low};
    };
    // Characters past U+FFFF take two units. For U+1D538 the rest after taking off 0x10000 is
    // 0xD538; its upper bits, 0x35, give 0xD835 and its lower ten, 0x138, give 0xDD38.
    if (c >= 0x10000) {
      unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(c));
    }
  }
  return out;
}

// Has to be applied before utf16(), so that CR and LF each become a full unit; put in afterwards,
// a single byte would shift the rest.
std::string withWindowsLineEnds(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Every way an editor saves the same file reads as the same answers.
TEST(SessionFiles, EveryEncodingAnEditorSavesReadsTheSame) {
  // Holds a two-byte character, a four-byte one that needs a surrogate pair, a refused answer, a
  // line and a key, so an encoding that only works for ASCII fails here.
  const std::string text = "# tarvo session file, format 2, tarvo 1.0.0, saved 2027-01-04 10:00 UTC\n"
                           "# Enter operators name  :\n@operator: P\xC3\xA9rez \xF0\x9D\x94\xB8\n"
                           "#! refused @point 1 pressure: -1\n@point 1 pressure: 2500\n@disclaimer: <Enter>\n";
  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"UTF-8", text},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + text},
      {"CR LF", withWindowsLineEnds(text)},
      {"a mark and CR LF", "\xEF\xBB\xBF" + withWindowsLineEnds(text)},
      {"UTF-16 little-endian", utf16(text, true)},
      {"UTF-16 big-endian", utf16(text, false)},
      {"UTF-16 with CR LF", utf16(withWindowsLineEnds(text), true)},
  };
  for (const Case& c : cases) {
    const SessionRead read = parseSession(c.bytes, "tarvo");
    ASSERT_TRUE(read) << c.name << ": " << read.reason();
    const auto answers = read->answers();
    // Four and not three: the "#! refused" line carries an answer itself, although it starts like
    // a comment.
    ASSERT_EQ(answers.size(), 4u) << c.name;
    EXPECT_EQ(answers[0].wait, "operator") << c.name;
    EXPECT_EQ(answers[0].text, "P\xC3\xA9rez \xF0\x9D\x94\xB8") << c.name;
    EXPECT_TRUE(answers[1].askedAgain) << c.name;
    EXPECT_EQ(answers[1].text, "-1") << c.name;
    EXPECT_EQ(answers[2].text, "2500") << c.name;
    EXPECT_EQ(answers[3].key, platform::kKeyEnter) << c.name;
    // Neither the mark nor CR LF may change the count of lines, or the notices would point to the
    // wrong place.
    EXPECT_EQ(answers[3].line, 6) << c.name;
    // Only the start of the file is needed to know it. The header is 72 characters, so even in
    // UTF-16 with its mark it takes 146 bytes and fits in 200.
    EXPECT_TRUE(platform::beginsAsSession(platform::sessionText(c.bytes.substr(0, 200)))) << c.name;
  }
  // A well file with a mark is no session.
  EXPECT_FALSE(platform::beginsAsSession(platform::sessionText("\xEF\xBB\xBF# comment\ndate,pressure\n")));
  // Decoding it works, but the first line is not that of a session.
  EXPECT_FALSE(platform::beginsAsSession(platform::sessionText(utf16("date,pressure\n", true))));
}

// A refused answer under its own mark: named, refused, its text whole.
TEST(SessionFiles, ARefusedAnswerIsReadFromItsMark) {
  const std::string format2 = "# tarvo session file, format 2, tarvo 1.0.0, saved 2027-01-04 10:00 UTC\n";
  struct Case {
    std::string line;
    bool answer;  // an answer, refused; otherwise a comment
    std::string wait;
    std::string text;
    // Cases that leave this out are compared by their text; only a case that expects a named key
    // sets it.
    int key = -1;
  };
  // Blanks before the mark and between its parts do not matter, but those after the answer belong
  // to it, as in "trail  ". The word must be exactly "refused" and an '@' must follow, or the line
  // is a comment.
  const std::vector<Case> cases = {
      {"#! refused @point 2 pressure: -2500", true, "point 2 pressure", "-2500", -1},
      {"   #! refused @point 2 pressure: -2500", true, "point 2 pressure", "-2500", -1},
      {"#! refused @operator: trail  ", true, "operator", "trail  ", -1},
      {"#! refused @operator:", true, "operator", "", -1},
      {"#! refused @main menu: <F1>", true, "main menu", "", platform::kKeyF1},
      {"#! refused @operator: \\#1", true, "operator", "#1", -1},
      {"#! refused  @operator: x", true, "operator", "x", -1},
      {"#! refusedx @operator: x", false, "", ""},
      {"#! refused operator: x", false, "", ""},
  };
  for (const Case& c : cases) {
    const SessionRead read = parseSession(format2 + c.line + "\n", "tarvo");
    ASSERT_TRUE(read) << c.line << ": " << read.reason();
    // Checked for comments as well: such a line is accepted without an error and gives no answer.
    ASSERT_EQ(read->answers().size(), c.answer ? 1u : 0u) << c.line;
    if (!c.answer) continue;
    const platform::SavedAnswer answer = read->answers()[0];
    EXPECT_TRUE(answer.askedAgain) << c.line;
    EXPECT_TRUE(answer.named) << c.line;
    EXPECT_EQ(answer.wait, c.wait) << c.line;
    EXPECT_EQ(answer.line, 2) << c.line;
    // No key has a code below 0, so -1 in the table means that the text is compared instead.
    if (c.key >= 0) {
      EXPECT_EQ(answer.key, c.key) << c.line;
    } else {
      EXPECT_EQ(answer.text, c.text) << c.line;
    }
  }
  // Written as it is read.
  EXPECT_EQ(platform::refusedAnswerLine("point 2 pressure", "-2500"), "#! refused @point 2 pressure: -2500");
  // With the '@' there, the line is taken as an answer and not as a comment, so the missing name
  // is an error.
  const SessionRead broken = parseSession(format2 + "#! refused @\n", "tarvo");
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.reason().find("line 2: an answer without the name of its wait"), std::string::npos)
      << broken.reason();
  // In a part of format 1 it is a comment, as any unknown "#!" line.
  const SessionRead format1 = parse("#! refused @operator: x\nACME\n");
  ASSERT_TRUE(format1) << format1.reason();
  ASSERT_EQ(format1->answers().size(), 1u);
  EXPECT_EQ(format1->answers()[0].text, "ACME");
}

// "#! goes on after line N" names a line before its own, from the header
// (line 1: no answer kept) on.
TEST(SessionFiles, AGoesOnMarkNamesALineBeforeItself) {
  struct Case {
    int after;
    std::vector<std::string> answers;  // empty: refused
  };
  // Lines: 2 "1", 3 "2", 4 the mark, 5 "3".
  const std::vector<Case> cases = {
      {0, {}}, {1, {"3"}}, {2, {"1", "3"}}, {3, {"1", "2", "3"}}, {4, {}}, {5, {}},
  };
  for (const Case& c : cases) {
    const SessionRead read = parse("1\n2\n#! goes on after line " + std::to_string(c.after) + "\n3\n");
    // An accepted file always has at least "3" as an answer here, so an empty list is free to
    // stand for a refusal.
    if (c.answers.empty()) {
      ASSERT_FALSE(read) << c.after;
      EXPECT_NE(read.reason().find("line 4: no line " + std::to_string(c.after) + " before it"), std::string::npos)
          << read.reason();
      continue;
    }
    ASSERT_TRUE(read) << c.after << ": " << read.reason();
    std::vector<std::string> texts;
    for (size_t k = 0; k < read->answers().size(); ++k) texts.emplace_back(read->answers()[k].text);
    EXPECT_EQ(texts, c.answers) << c.after;
  }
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
    std::string name;
    std::string bytes;
    std::string reason;
  };
  // Literals with a NUL inside need their length given, or they would end there. UTF-16 with its
  // mark is decoded first and refused for what it says, while without the mark its zero bytes
  // count as binary data. In the Latin-1 case 0xE9 opens a UTF-8 sequence that "r" does not
  // continue, and 0xC3 at the very end has nothing after it.
  const std::vector<Case> cases = {
      {"empty", "", "is empty"},
      {"a byte-order mark alone", "\xEF\xBB\xBF", "is empty"},
      {"a NUL byte", kHeader + std::string("AC\0ME\n", 6), "binary data (a NUL byte on line 2)"},
      {"UTF-16 that is no session", std::string("\xFF\xFE#\0 \0", 6), "is not a session file"},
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
    // Only a part of the reason is compared, and the line number in it is part of what is tested.
    EXPECT_NE(read.reason().find(c.reason), std::string::npos) << c.name << ": " << read.reason();
  }
}


}  // namespace


namespace {

// The body's status in a child process of its own, or 128 and the signal
// that ended it.
int inChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // The child must not return into the test program, or the remaining tests would run twice;
  // _exit() ends it right after the body.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by a signal shows as 128 and more, such as 139 for signal 11, well above the statuses
  // the bodies return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int underMemoryLimit(rlim_t bytes, const std::function<int()>& body) {
  return inChild([&] {
    // RLIMIT_AS counts address space and not only the pages in use, so a large reservation fails
    // under it as well.
    const rlimit limit{bytes, bytes};
    // Checked so that a test cannot pass without the limit being in force.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 10;
    return body();
  });
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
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
  // Under the address sanitizer the shadow memory takes a great deal of address space, so the
  // limits would say nothing about the parser.
  GTEST_SKIP() << "the sanitizers take memory of their own";
#else
  // Header, blank lines and "x\n" together come to kLargestSessionFile bytes.
  const std::size_t blanks = platform::kLargestSessionFile - kHeader.size() - 2;
  const auto parsed = [blanks](const std::string& header) {
    const std::string bytes = header + std::string(blanks, '\n') + "x\n";
    const SessionRead read = parseSession(bytes, "tarvo");
    if (!read) return read.reason().find("memory") != std::string::npos ? 3 : 2;
    // In format 1 the count is each blank line and the closing "x". Comparing it exactly shows
    // that no answer was dropped to save memory.
    return read->answers().size() == (header == kHeader ? blanks + 1 : 0) ? 0 : 4;
  };
  // Format 1: every empty line an answer.
  EXPECT_EQ(underMemoryLimit(rlim_t{1} << 30, [&] { return parsed(kHeader); }), 0);
  // Format 2: empty lines are no answers, and "x" is no answer either.
  const std::string format2 = "# tarvo session file, format 2, tarvo 1.0.0, saved 2026-12-25 10:00 UTC\n";
  EXPECT_EQ(underMemoryLimit(rlim_t{1} << 30, [&] {
              const std::string bytes = format2 + std::string(blanks - 1, '\n') + "@operator: x\n";
              const SessionRead read = parseSession(bytes, "tarvo");
              // Here a single named answer is expected, however many blank lines come before it.
              return read && read->answers().size() == 1 ? 0 : 2;
            }),
            0);
  const int tight = underMemoryLimit(rlim_t{160} << 20, [&] { return parsed(kHeader); });
  // A small limit may or may not be enough, so both a full read and a refusal that speaks of
  // memory pass; the status is printed because it tells which other way it ended.
  EXPECT_TRUE(tight == 0 || tight == 3) << "status " << tight;
#endif
}

}  // namespace
