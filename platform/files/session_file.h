#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/files/session_log.h"
#include "platform/terminal/terminal.h"

// Session files: every answer a dialogue takes, kept in a plain UTF-8 text
// file that a person can read and edit, and given back to the dialogue as
// if typed, each at the wait of its name.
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
//   @point 2 pressure: abc
//   #! refused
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
// - Instructions: "#! refused" after an answer says the program refused it
//   and asked again (written where the program refused it); "#! ends the
//   session" after an answer says that the program ended on it;
//   "#! goes on after line N" says that the answers after line N, up to
//   this one, are not used; "#! format 2" says that format 2 lines follow
//   (in a format 1 file continued by this version). Any other "#!" line is
//   a comment.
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
//
// Format 1, still read: no names; every line that is not a comment is one
// answer (a blank line an empty one), given to whichever wait comes next;
// "#! asked again" is the mark of "#! refused", guessed from the screen
// when it was saved. Blank lines at the end after the last answer are left
// out.

namespace platform {

inline constexpr int kSessionFormat = 2;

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
// The file read and parsed; a reason for a file that cannot be read, a
// folder, or bytes that are no session of the program.
Result<SessionScript> readSessionFile(const std::string& path, std::string_view program);

// The first line of a new file, and the comment that starts an added part
// (with "#! format 2" after it when the file is of an older format).
std::string sessionHeader(std::string_view program, std::string_view version, std::string_view date);
std::string continuedComment(std::string_view program, std::string_view version, std::string_view date,
                             int fileFormat = kSessionFormat);
// The time now, as the header writes it.
std::string sessionDate();

// --- In the dialogue -----------------------------------------------------

// The prompt where the cursor stands: the text before the cursor on its row,
// or, when that is blank, the last row above it that holds anything;
// trimmed.
std::string promptAt(const Terminal& terminal);

// The hook that gives a terminal the answers of a file and records the
// answers it takes.
//
// A named answer is given only at the wait of its name, and one saved as
// refused only where the dialogue refuses it again. The first that does
// not fit ends the replay at its wait, with a notice on the screen (the
// file's name, the line and the reason), and the person answers from
// there: an answer of another wait, a key name where a line is asked, a
// line where a key is asked, an answer refused now that was taken when
// saved, or one taken that was refused. The saved answer that ended the
// session is not given: the replay ends quietly before it, and the person
// goes on from that wait. System waits are never given an answer, nor
// recorded.
//
// Answers of format 1 have no names: one counts as asked again when the
// next wait is for a line, nothing cleared the screen meanwhile, and its
// prompt is one asked before in the session or the end of the one just
// answered.
class SessionAnswers : public AnswerHook {
 public:
  // Answers to give, from the file of that name (for notices).
  void replay(SessionScript script, std::string fileName);
  // Answers to record. With sameFile, the file is the one replayed: the
  // answers taken from it are there already and are not written again.
  void record(std::unique_ptr<SessionLog> log, bool sameFile);

  std::optional<int> keyInstead(Terminal& terminal, const Wait& wait) override;
  std::optional<std::string> lineInstead(Terminal& terminal, const Wait& wait) override;
  void keyTaken(const Wait& wait, int key) override;
  void lineTaken(const Wait& wait, const std::string& line) override;
  void refused(const Wait& wait) override;
  void sessionEnded() override;
  bool answersWaiting() const override;

  // True when there is anything to replay or record.
  bool inUse() const { return !fileName_.empty() || log_ != nullptr; }
  // The notice of the stop, when the replay stopped early ("" otherwise).
  const std::string& stopNotice() const { return notice_; }
  // True when the replay ended before the saved answer that ended the
  // session.
  bool stoppedAtEnd() const { return stoppedAtEnd_; }
  // True once writing to the record failed.
  bool recordFailed() const { return log_ && log_->failed(); }

 private:
  // Looks at the wait before it is answered: the fate of the answer before.
  void beforeWait(Terminal& terminal, Kind kind);
  // The next saved answer when it fits the wait, or nothing.
  std::optional<SavedAnswer> fitting(Terminal& terminal, Kind kind, const Wait& wait);
  enum class Stop { Refused, TakenThoughMarked, DoesNotFit, AtEnd };
  void stop(Terminal* terminal, int line, const std::string& reason, Stop how);
  void afterAnswer(const Wait& wait, Kind kind, bool replayed, const std::string& answer, int fileLine);
  // Lines for the record, after any left to write by a stop.
  void write(const std::string& lines);

  SessionScript script_;
  std::string fileName_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  bool stoppedAtEnd_ = false;
  std::string notice_;
  std::unique_ptr<SessionLog> log_;
  bool sameFile_ = false;
  std::string pending_;  // for the record, before its next lines

  // The wait now, and the answer before it.
  std::string prompt_;
  bool lastWasLine_ = false;
  bool lastReplayed_ = false;
  bool lastRecorded_ = false;
  bool lastMarked_ = false;
  bool lastNamed_ = false;
  bool refusedNow_ = false;  // the dialogue refused the answer before
  int lastLine_ = 0;  // the file line of the last replayed answer
  std::string lastWait_;
  std::string lastAnswer_;  // as written
  std::string lastPrompt_;
  long lastClears_ = -1;
  std::set<std::string> linePrompts_;
};

// For a program's main, before the dialogue: the file to replay read and
// checked, and the file to save to opened ("" for none), its write failures
// told to tellWriteFailure as they happen. Nothing opened and the line to
// write on standard error (after the program's name) when either is not in
// order, or when the file to save to holds a session that has ended and is
// not the one replayed.
Status startSessionFiles(SessionAnswers& answers, std::string_view program, std::string_view version,
                         const std::string& loadFile, const std::string& saveFile,
                         const std::function<void(const SessionLog&)>& tellWriteFailure = {});

}  // namespace platform
