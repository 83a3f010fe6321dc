#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

// Session files: every answer a dialogue takes, kept in a plain UTF-8 text
// file that a person can read and edit, and given back to the dialogue as
// if typed, each at the wait of its name. This is the format: the lines
// as they are written and read.
//
// The file, line by line ("\n" ends every line, the last one too unless an
// editor left it out; a "\r" before it is dropped, so a file edited on
// Windows reads the same). Format 2, written now:
//
//   # tarvo session file, format 2, tarvo 1.0.0, saved 2026-12-23 21:30 UTC
//   # Enter any key to continue
//   @disclaimer: <Space>
//   # Enter operators name  :
//   @operator: ACME GAS
//   # Enter pressure (psig) at point No. 2         :
//   #! refused @point 2 pressure: abc
//   # Enter pressure (psig) at point No. 2         :
//   @point 2 pressure: 2500
//   ...
//   @P/Z step: 0
//   #! ends the session
//
// - The first line names the program that saved the file and the format.
// - "@NAME: ANSWER" is one answer, given at the wait of that name (the
//   names are listed in gas/waits.h and oil/waits.h) and nowhere else. One
//   blank after the colon is dropped; "@NAME:" alone is an empty line.
// - A line whose first character other than a blank is "#" is a comment: the
//   prompt the answer below it answered, or anything a person writes. Blank
//   lines are left out. Any other line is refused.
// - Instructions: "#! refused @NAME: ANSWER" is an answer the program
//   refused and asked again, written where it refused it: given at the
//   wait of its name, where the dialogue must refuse it again, and left
//   alone by an edit of the "@NAME:" lines (sed 's/^@point 2 pressure: .*/').
//   Files saved before mark one with "#! refused" on the line after its
//   "@NAME: ANSWER", which is read as ever. "#! ends the session" after an
//   answer says that the program ended on it; "#! goes on after line N"
//   says that the answers after line N, up to this one, are not used;
//   "#! format 2" says that format 2 lines follow (in a format 1 file
//   continued by this version). Any other "#!" line is a comment.
// - An answer is a key or a typed line. A key is a printable character as
//   itself, or a name in angle brackets: <Enter>, <Esc>, <Tab>,
//   <Backspace>, <Rubout>, <Space>, <Up>, <Down>, <Left>, <Right>, <Home>,
//   <End>, <Insert>, <Delete>, <PageUp>, <PageDown>, <F1> to <F12>,
//   <Other> (an escape sequence no key names), <Ctrl-A> to <Ctrl-Z>, and
//   <U+XXXX> for any other code; blanks after a key are left out. A line
//   answer is the text as typed.
// - An answer that starts with "#", "<" or "\" or holds a control character
//   is escaped: a "\" first, then the text with "\\" for a backslash and
//   "\xHH" for a control byte. Reading, a "\" that starts neither is kept
//   as it is, so "\#1 well" is the line "#1 well".
// - What an editor may make of it is read too: a byte order mark, CR LF
//   line ends, UTF-16 (little- or big-endian, with its mark). What is
//   written is UTF-8 without a mark.
//
// Format 1, still read: no names; every line that is not a comment is one
// answer (a blank line an empty one), given to whichever wait comes next;
// "#! asked again" is the mark of "#! refused", guessed from the screen
// when it was saved. Blank lines at the end after the last answer are left
// out.

namespace platform {

inline constexpr int kSessionFormat = 2;

// The most a session file may hold, saving and reading alike (a session of
// a thousand answers is some 50 KiB), and its size in words.
inline constexpr std::uint64_t kLargestSessionFile = 16 * 1024 * 1024;
inline constexpr std::string_view kLargestSessionFileText = "16 MiB";
// "is larger than the 16 MiB a session file may hold"
std::string tooLargeReason();

// --- The format ------------------------------------------------------------

// The line that stands for the key.
std::string keyLine(int key);
// The key a name or a character stands for ("<F1>", "a"), or nothing.
std::optional<int> keyFromLine(std::string_view line);
// The line that stands for a typed line.
std::string answerLine(std::string_view text);
// The line of an answer at the named wait, in format 2: "@NAME: ANSWER",
// with ANSWER as keyLine or answerLine writes it.
std::string namedAnswerLine(std::string_view wait, std::string_view answer);
// The line of an answer the dialogue refused: "#! refused @NAME: ANSWER".
std::string refusedAnswerLine(std::string_view wait, std::string_view answer);
// The instructions' lines, each with its line end.
std::string refusedMarkLine();     // "#! refused", after an answer
std::string endsSessionLine();     // "#! ends the session"
std::string goesOnLine(int line);  // "#! goes on after line N"

// One answer of a file, as read; its texts are the script's.
struct SavedAnswer {
  int line = 0;        // counted from 1
  bool asLine = true;  // false for a key name, which no line can answer
  std::string_view text;  // as a line
  int key = -1;           // as a key, or -1 when it is no single key
  bool askedAgain = false;  // refused when saved ("#! refused")
  bool endsSession = false;  // the program ended on it ("#! ends the session")
  bool named = false;        // format 2: it names its wait
  std::string_view wait;     // the wait's name, when named
};

// The answers of a file, kept compactly: a few bytes more than their text.
class SessionScript {
 public:
  // The answers in the order of the file.
  class Answers {
   public:
    explicit Answers(const SessionScript& script) : script_(&script) {}
    std::size_t size() const { return script_->stored_.size(); }
    bool empty() const { return size() == 0; }
    SavedAnswer operator[](std::size_t index) const { return script_->answer(index); }
    SavedAnswer back() const { return script_->answer(size() - 1); }

   private:
    const SessionScript* script_;
  };

  std::string program;
  int format = 0;           // the format its first line names
  int lastLine = 0;         // the number of the file's last line
  bool lineEndMissing = false;  // the last line has no line end

  Answers answers() const { return Answers(*this); }
  // The program ended on the last answer.
  bool finished() const;

  // For the reader: an answer added, a mark on the last one, the answers
  // after a line taken out, room made for a count of answers.
  void add(int line, std::string_view wait, bool named, bool asLine, std::string_view text, int key);
  enum Mark : std::uint8_t { kRefused = 1, kEndsSession = 2 };
  void markLast(Mark mark);
  void dropAfter(int line);
  void dropLast();
  void reserve(std::size_t answers, std::size_t textBytes);

 private:
  struct Stored {
    std::uint32_t line;
    std::int32_t key;
    std::uint32_t start;  // in text_: the wait's name, then the answer's text
    std::uint32_t nameSize;
    std::uint32_t textSize;
    std::uint8_t flags;
  };
  enum Flag : std::uint8_t { kAsLine = 4, kNamed = 8 };
  SavedAnswer answer(std::size_t index) const;

  std::vector<Stored> stored_;
  std::string text_;
};

// The bytes of a file as a session of the program ("tarvo", "belko"); the
// reason, after the file's name, when they are not one.
Result<SessionScript> parseSession(std::string_view bytes, std::string_view program);
// The bytes as UTF-8 text: a UTF-8 byte order mark taken off, UTF-16 with
// its mark converted (a unit cut in half or a surrogate alone as U+FFFD),
// anything else as it is. For the start of a file as well as a whole one.
std::string sessionText(std::string_view bytes);
// True when the text begins as a session file of any program does ("# NAME
// session file", on its first line).
bool beginsAsSession(std::string_view text);

// The first line of a new file, and the comment that starts an added part
// (with "#! format 2" after it when the file is of an older format).
std::string sessionHeader(std::string_view program, std::string_view version, std::string_view date);
std::string continuedComment(std::string_view program, std::string_view version, std::string_view date,
                             int fileFormat = kSessionFormat);
// The time now, as the header writes it.
std::string sessionDate();

}  // namespace platform
