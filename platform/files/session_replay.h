#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/files/session_format.h"
#include "platform/files/session_log.h"
#include "platform/terminal/terminal.h"

// A session file's answers in the dialogue: given back at their waits as
// if typed, and the answers taken recorded, each at the wait of its name.

namespace platform {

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
// Replays stay in step whatever this run shows: a saved answer of a wait
// that this run passes over (the chart's key where the chart cannot be
// drawn) is passed over with it; at an optional wait that the file holds
// no answer for (the chart drawn, where it was not when saved), the key is
// taken from the keyboard and the replay goes on after it.
//
// Recorded, an answer goes in with the comment of its prompt; one the
// dialogue refuses is written again as refused ("#! refused @NAME: ..."),
// so that an edit of the "@NAME:" lines does not reach it.
//
// A refused answer taken now that the file asks again with the same answer,
// taken (a correction of every "@NAME:" line of a file that marks refusals
// after their answers), is taken once, what was asked again for it passed
// over, and the replay goes on.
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
  void passedOver(const Wait& wait) override;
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
  // The answer just given was refused when saved but is taken now: when the
  // file asks it again after it with the same answer, taken (the answers
  // asked over on the way the same as before it), a correction of every line
  // of the wait (sed 's/^@NAME: .*/') made the refused answer the taken
  // one. The count of answers to pass over then, or 0.
  std::size_t correctedAgainAfter() const;
  // True while a file is replayed whose next answer names another wait than
  // this one.
  bool nextSavedForAnother(const Wait& wait) const;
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
  std::string lastPending_;  // what was written before the last answer's lines
  bool typedInReplay_ = false;  // a key taken at an optional wait the file skips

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

}  // namespace platform
