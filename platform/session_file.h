#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/session_log.h"
#include "platform/terminal.h"

// Session files: every answer a dialogue takes, kept in a plain UTF-8 text
// file that a person can read and edit, and given back to the dialogue as
// if typed.
//
// The file, line by line ("\n" ends every line; a "\r" before it is
// dropped, so a file edited on Windows reads the same):
//
//   # tarvo session file, format 1, tarvo 1.0.0, saved 2026-12-23 21:30 UTC
//   # Enter operators name  :
//   ACME GAS
//   # Enter any key to continue
//   <Space>
//
// - The first line names the program that saved the file and the format.
// - A line that starts with "#" is a comment: the text the answer below it
//   answered, or anything a person writes. Blank lines are answers (an
//   empty line typed), not comments.
// - A line "#! asked again" says that the answer above it was asked again
//   when the file was saved (the program refused it); a line
//   "#! goes on after line N" says that the answers after line N, up to
//   this one, are not used. Any other line that starts with "#!" is refused
//   as a newer format.
// - Every other line is one answer. A key is a printable character as
//   itself, or a name in angle brackets: <Enter>, <Esc>, <Tab>,
//   <Backspace>, <Rubout>, <Space>, <Up>, <Down>, <Left>, <Right>, <Home>,
//   <End>, <Insert>, <Delete>, <PageUp>, <PageDown>, <F1> to <F12>,
//   <Other> (an escape sequence no key names), <Ctrl-A> to <Ctrl-Z>, and
//   <U+XXXX> for any other code. A line answer is the text as typed.
// - An answer that starts with "#", "<" or "\" or holds a control character
//   is escaped: a "\" first, then the text with "\\" for a backslash and
//   "\xHH" for a control byte. Reading, a "\" that starts neither is kept
//   as it is, so "\#1 well" is the line "#1 well".

namespace platform {

inline constexpr int kSessionFormat = 1;

// --- The format ------------------------------------------------------------

// The line that stands for the key.
std::string keyLine(int key);
// The key a name or a character stands for ("<F1>", "a"), or nothing.
std::optional<int> keyFromLine(std::string_view line);
// The line that stands for a typed line.
std::string answerLine(std::string_view text);

// One answer of a file, as read.
struct SavedAnswer {
  int line = 0;      // counted from 1
  bool asLine = true;  // false for a key name, which no line can answer
  std::string text;    // as a line
  int key = -1;        // as a key, or -1 when it is no single key
  bool askedAgain = false;
};

struct SessionScript {
  std::string program;
  int lastLine = 0;  // the number of the file's last line
  std::vector<SavedAnswer> answers;
};

struct SessionRead {
  std::optional<SessionScript> script;
  std::string error;  // when there is no script: why, after the file's name
};

// The bytes of a file as a session of the program ("tarvo", "belko").
SessionRead parseSession(std::string_view bytes, std::string_view program);
// The file read and parsed; an error for a file that cannot be read, a
// folder, or bytes that are no session of the program.
SessionRead readSessionFile(const std::string& path, std::string_view program);

// The first line of a new file, and the comment that starts an added part.
std::string sessionHeader(std::string_view program, std::string_view version, std::string_view date);
std::string continuedComment(std::string_view program, std::string_view version, std::string_view date);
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
// An answer that does not fit ends the replay at its prompt, with a notice
// on the screen (the file's name, the line and the reason), and the person
// answers from there: a key name where a line is asked, a line where a key
// is asked, an answer asked again that was not asked again when saved, or
// one taken that was. An answer counts as asked again when the next wait is
// for a line, nothing cleared the screen meanwhile, and its prompt is one
// asked before in the session or the end of the one just answered.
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
  bool answersWaiting() const override { return next_ < script_.answers.size() && !stopped_; }

  // True when there is anything to replay or record.
  bool inUse() const { return !fileName_.empty() || log_ != nullptr; }
  // The notice of the stop, when the replay stopped early ("" otherwise).
  const std::string& stopNotice() const { return notice_; }
  // True once writing to the record failed.
  bool recordFailed() const { return log_ && log_->failed(); }

 private:
  // Looks at the prompt before a wait: refusals, marks, the comment.
  void beforeWait(Terminal& terminal, Kind kind);
  enum class Stop { Refused, TakenThoughMarked, DoesNotFit };
  void stop(Terminal& terminal, int line, const std::string& reason, Stop how);
  void afterAnswer(Kind kind, bool replayed, const std::string& answer, int fileLine);

  SessionScript script_;
  std::string fileName_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  std::string notice_;
  std::unique_ptr<SessionLog> log_;
  bool sameFile_ = false;

  // The wait now, and the answer before it.
  std::string prompt_;
  bool lastWasLine_ = false;
  bool lastReplayed_ = false;
  bool lastRecorded_ = false;
  bool lastMarked_ = false;
  int lastLine_ = 0;  // the file line of the last replayed answer
  std::string lastPrompt_;
  long lastClears_ = -1;
  std::set<std::string> linePrompts_;
};

// For a program's main, before the dialogue: the file to replay read and
// checked, and the file to save to opened ("" for none), its write failures
// told to tellWriteFailure as they happen. Otherwise the line to write on
// standard error (after the program's name), and nothing is opened.
Status startSessionFiles(SessionAnswers& answers, std::string_view program, std::string_view version,
                         const std::string& loadFile, const std::string& saveFile,
                         const std::function<void(const SessionLog&)>& tellWriteFailure = {});

}  // namespace platform
