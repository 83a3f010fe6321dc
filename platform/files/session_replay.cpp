#include "platform/files/session_replay.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/display_width.h"
#include "platform/base/files.h"
#include "platform/terminal/screen_grid.h"

namespace platform {

namespace {

std::string lineNumber(int line) { return "line " + std::to_string(line); }

// One row: the file's last name when its whole path would not fit.
std::string fitted(const std::string& path, const std::string& rest) {
  if (displayWidth(path + rest) < kScreenColumns) return path + rest;
  return utf8Path(filePath(path).filename()) + rest;
}

// A notice at a wait: on the graphics screen its bottom row; on the text
// screen a line of its own, and the prompt again below it. One that does
// not fit a row is broken at blanks (a long name of a wait), never inside
// a word.
void showNotice(Terminal& terminal, const std::string& notice) {
  const std::vector<std::string> lines = wrapWords(notice, kScreenColumns - 1);
  if (terminal.inGraphics()) {
    const int first = kScreenRows - static_cast<int>(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) terminal.drawGraphics(std::max(0, first + static_cast<int>(k)), 0, lines[k]);
    return;
  }
  const ScreenGrid& grid = terminal.screen();
  std::string before;
  for (int c = 0; c < terminal.column(); ++c) {
    const char32_t cell = grid.cell(terminal.row(), c);
    if (cell != kWideRightHalf) appendUtf8(before, cell);
  }
  std::string text = before.empty() ? "" : "\n";
  for (const std::string& line : lines) text += line + "\n";
  terminal.write(text + before);
}

}  // namespace

std::string promptAt(const Terminal& terminal) {
  const ScreenGrid& grid = terminal.screen();
  std::string before;
  for (int c = 0; c < terminal.column(); ++c) {
    const char32_t cell = grid.cell(terminal.row(), c);
    if (cell != kWideRightHalf) appendUtf8(before, cell);
  }
  if (before.find_first_not_of(' ') == std::string::npos) {
    before.clear();
    for (int r = terminal.row() - 1; r >= 0 && before.empty(); --r) before = grid.rowText(r);
  }
  const size_t first = before.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return before.substr(first, before.find_last_not_of(' ') - first + 1);
}

// --- In the dialogue ---------------------------------------------------------

void SessionAnswers::replay(SessionScript script, std::string fileName) {
  script_ = std::move(script);
  fileName_ = std::move(fileName);
  next_ = 0;
  stopped_ = false;
  stoppedAtEnd_ = false;
}

void SessionAnswers::record(std::unique_ptr<SessionLog> log, bool sameFile) {
  log_ = std::move(log);
  sameFile_ = sameFile;
}

bool SessionAnswers::answersWaiting() const {
  return !stopped_ && next_ < script_.answers().size() && !script_.answers()[next_].endsSession;
}

void SessionAnswers::write(const std::string& lines) {
  if (!log_) return;
  lastPending_ = pending_;
  // A failure is told by the log itself, once, as it happens.
  (void)log_->append(pending_ + lines);
  pending_.clear();
}

void SessionAnswers::beforeWait(Terminal& terminal, Kind kind) {
  prompt_ = promptAt(terminal);
  if (!stopped_ && lastReplayed_) {
    if (lastNamed_) {
      // Named answers: refused or taken as the dialogue tells.
      if (refusedNow_ && !lastMarked_) {
        stop(&terminal, lastLine_, "refused now, not when saved; type from here.", Stop::Refused);
      } else if (!refusedNow_ && lastMarked_) {
        if (const std::size_t passed = correctedAgainAfter(); passed > 0) {
          // Both made the same by a correction of the wait's lines (in a file
          // that marks a refusal after its answer): taken once, as meant,
          // and what was asked again for it passed over.
          next_ += passed;
        } else {
          stop(&terminal, lastLine_, "taken now, refused when saved; type from here.", Stop::TakenThoughMarked);
        }
      }
    } else {
      // Format 1: asked again as the screen shows.
      const bool reAsked = kind == Kind::Line && lastWasLine_ && terminal.clears() == lastClears_ &&
                           !prompt_.empty() && (lastPrompt_.ends_with(prompt_) || linePrompts_.contains(prompt_));
      if (reAsked && !lastMarked_) {
        stop(&terminal, lastLine_, "refused, asked again; type from here.", Stop::Refused);
      } else if (!reAsked && lastMarked_) {
        stop(&terminal, lastLine_, "taken, though asked again when saved; type from here.", Stop::TakenThoughMarked);
      }
    }
  }
  lastClears_ = terminal.clears();
  lastReplayed_ = false;
  lastRecorded_ = false;
  refusedNow_ = false;
}

void SessionAnswers::stop(Terminal* terminal, int line, const std::string& reason, Stop how) {
  stopped_ = true;
  stoppedAtEnd_ = how == Stop::AtEnd;
  if (terminal && how != Stop::AtEnd) {
    notice_ = fitted(fileName_, ", " + lineNumber(line) + ": " + reason);
    showNotice(*terminal, notice_);
  }
  if (!log_ || !sameFile_) return;
  // The answers in the file after the last one kept are not used again: the
  // session goes on from it with what is typed now. Written with the next
  // answer, so that a session left at once stays as it was.
  // The answer just given goes again when its fate differs from the file's.
  const bool again = how == Stop::TakenThoughMarked || how == Stop::Refused;
  const size_t keptCount = again ? next_ - 1 : next_;
  // (line 1, the header, when no answer is kept)
  const int kept = keptCount == 0 ? 1 : script_.answers()[keptCount - 1].line;
  pending_ = goesOnLine(kept);
  if (how == Stop::TakenThoughMarked) {
    // Taken this time: the answer again, without its mark.
    pending_ += "# " + lastPrompt_ + "\n" + namedAnswerLine(lastWait_, lastAnswer_) + "\n";
  } else if (how == Stop::Refused) {
    // Refused this time: the answer again, as refused.
    pending_ += "# " + lastPrompt_ + "\n" + refusedAnswerLine(lastWait_, lastAnswer_) + "\n";
  }
  if (how == Stop::Refused || how == Stop::TakenThoughMarked) write("");
}

void SessionAnswers::afterAnswer(const Wait& wait, Kind kind, bool replayed, const std::string& answer,
                                 int fileLine) {
  const bool recorded = log_ && !(replayed && sameFile_);
  if (recorded) write("# " + prompt_ + "\n" + namedAnswerLine(wait.name, answer) + "\n");
  lastWasLine_ = kind == Kind::Line;
  lastReplayed_ = replayed;
  lastRecorded_ = recorded;
  const SavedAnswer saved = replayed ? script_.answers()[next_ - 1] : SavedAnswer{};
  lastMarked_ = replayed && saved.askedAgain;
  lastNamed_ = replayed && saved.named;
  lastLine_ = replayed ? fileLine : lastLine_;
  lastWait_ = wait.name;
  lastAnswer_ = answer;
  lastPrompt_ = prompt_;
  if (kind == Kind::Line) linePrompts_.insert(prompt_);
}

std::optional<SavedAnswer> SessionAnswers::fitting(Terminal& terminal, Kind kind, const Wait& wait) {
  if (stopped_ || next_ >= script_.answers().size()) return std::nullopt;
  const SavedAnswer answer = script_.answers()[next_];
  if (answer.named && answer.wait != wait.name) {
    stop(&terminal, answer.line,
         "saved at \"" + std::string(answer.wait) + "\", asked \"" + wait.name + "\"; type from here.",
         Stop::DoesNotFit);
    return std::nullopt;
  }
  if (answer.endsSession) {
    // The session goes on from the wait it ended at.
    stop(&terminal, answer.line, "", Stop::AtEnd);
    return std::nullopt;
  }
  if (kind == Kind::Key && answer.key < 0) {
    stop(&terminal, answer.line, "a line where a key is asked; type from here.", Stop::DoesNotFit);
    return std::nullopt;
  }
  if (kind == Kind::Line && !answer.asLine) {
    stop(&terminal, answer.line, "a key where a line is asked; type from here.", Stop::DoesNotFit);
    return std::nullopt;
  }
  ++next_;
  return answer;
}

std::size_t SessionAnswers::correctedAgainAfter() const {
  // Asked again, a dialogue asks a few answers at most over (a reading's
  // four values).
  constexpr std::size_t kMostAskedAgain = 16;
  const SessionScript::Answers answers = script_.answers();
  if (next_ == 0) return 0;
  const std::size_t taken = next_ - 1;
  const auto same = [&answers](std::size_t a, std::size_t b) {
    const SavedAnswer x = answers[a];
    const SavedAnswer y = answers[b];
    return x.named && y.named && x.wait == y.wait && x.asLine == y.asLine && x.text == y.text && x.key == y.key &&
           !y.askedAgain && !y.endsSession;
  };
  for (std::size_t over = 0; over <= kMostAskedAgain && over <= taken && next_ + over < answers.size(); ++over) {
    const std::size_t again = next_ + over;
    if (answers[again].wait != answers[taken].wait) continue;
    if (!same(taken, again)) return 0;
    // The answers asked over before it are the ones given before it.
    for (std::size_t k = 0; k < over; ++k) {
      if (!same(taken - over + k, next_ + k)) return 0;
    }
    return over + 1;
  }
  return 0;
}

bool SessionAnswers::nextSavedForAnother(const Wait& wait) const {
  if (stopped_ || next_ >= script_.answers().size()) return false;
  const SavedAnswer answer = script_.answers()[next_];
  return answer.named && answer.wait != wait.name;
}

std::optional<int> SessionAnswers::keyInstead(Terminal& terminal, const Wait& wait) {
  if (wait.system) return std::nullopt;
  beforeWait(terminal, Kind::Key);
  typedInReplay_ = wait.optional && nextSavedForAnother(wait);
  // Shown now, not when saved: the key from the keyboard, and on with the file.
  if (typedInReplay_) return std::nullopt;
  const std::optional<SavedAnswer> answer = fitting(terminal, Kind::Key, wait);
  if (!answer) return std::nullopt;
  afterAnswer(wait, Kind::Key, true, keyLine(answer->key), answer->line);
  return answer->key;
}

std::optional<std::string> SessionAnswers::lineInstead(Terminal& terminal, const Wait& wait) {
  if (wait.system) return std::nullopt;
  beforeWait(terminal, Kind::Line);
  const std::optional<SavedAnswer> answer = fitting(terminal, Kind::Line, wait);
  if (!answer) return std::nullopt;
  std::string text(answer->text);
  afterAnswer(wait, Kind::Line, true, answerLine(text), answer->line);
  return text;
}

void SessionAnswers::keyTaken(const Wait& wait, int key) {
  if (wait.system) return;
  if (typedInReplay_) {
    typedInReplay_ = false;
    // The file replayed is the one saved to: its answers after this wait are
    // there already, and the key would land after them.
    if (sameFile_) {
      lastReplayed_ = false;
      lastRecorded_ = false;
      return;
    }
  }
  afterAnswer(wait, Kind::Key, false, keyLine(key), 0);
}

void SessionAnswers::lineTaken(const Wait& wait, const std::string& line) {
  if (wait.system) return;
  afterAnswer(wait, Kind::Line, false, answerLine(line), 0);
}

void SessionAnswers::refused(const Wait& wait) {
  if (wait.system) return;
  refusedNow_ = true;
  if (!lastRecorded_) return;
  // Written again as refused, in place of the answer's lines, where they
  // still end the file; otherwise marked after them, as older files are.
  if (log_->takeBackLast()) {
    pending_ = lastPending_ + pending_;
    write("# " + lastPrompt_ + "\n" + refusedAnswerLine(lastWait_, lastAnswer_) + "\n");
  } else {
    write(refusedMarkLine());
  }
}

void SessionAnswers::passedOver(const Wait& wait) {
  if (stopped_ || next_ >= script_.answers().size()) return;
  const SavedAnswer answer = script_.answers()[next_];
  if (answer.named && answer.wait == wait.name && !answer.endsSession) ++next_;
}

void SessionAnswers::sessionEnded() {
  if (!stopped_ && lastReplayed_ && lastNamed_ && lastMarked_ && !refusedNow_) {
    // The last answer, refused when saved, is taken now and ends the session.
    stop(nullptr, lastLine_, "", Stop::TakenThoughMarked);
    lastRecorded_ = log_ && sameFile_;
  }
  if (lastRecorded_) write(endsSessionLine());
  lastRecorded_ = false;
}


}  // namespace platform
