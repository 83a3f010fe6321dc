#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/csv_reader.h"

// What a well file gives the dialogue: each value as it would be typed, for
// the wait of its name, with its place in the file for a refusal.

namespace platform {

struct WellAnswer {
  std::string wait;        // the name of the wait it answers
  std::string text;        // a line as typed; for a key wait, its one key
  bool key = false;        // answers a key wait
  long row = 0;            // its place in the file (row 0: derived, no cell)
  std::size_t column = 0;
  // What a refusal at this wait is of, when not the value alone: the last
  // value of a reading stands for the reading ("reading 3").
  std::string refusedAs;
  // Given only in the run that tries the values: a text the file does not
  // hold, which no rule depends on, so that the values after it are tried.
  bool tryingOnly = false;
};

// A fault of a well file, at its place ("row 4, column 2: ...").
struct WellFault {
  long row = 0;
  std::size_t column = 0;
  std::string reason;
};

// Line answers that a table of the file gives, one a row, asked for after
// all the other answers: kept as the table's place in the file's bytes and
// read again as the dialogue asks for them, so that a table of any length
// is not held in memory. The wait of the k-th (from 1) is waitBefore, k,
// waitAfter ("month 3 oil"); its text is the number of the row's cell.
struct WellSeries {
  std::string_view bytes;  // the file's; they outlive the answers
  char separator = ',';
  CsvRowReader::Place from;  // the table's first row
  std::size_t column = 0;    // the cell, counted from 0
  long count = 0;            // 0: no series
  std::string waitBefore, waitAfter;
  // In a file of several wells, the well column and the well's key
  // (platform/tables/well_groups.h): the rows of other wells are passed over.
  std::optional<std::size_t> wellColumn;
  std::string wellKey;
  // The answer a cell gives in place of its number where the program has
  // one (a month of no oil, "shut in"); nullptr, or nullopt: the number.
  std::optional<std::string> (*answerOf)(std::string_view cell) = nullptr;
};

// The series' answers one after another, each read from the file's bytes
// when it is asked for.
class WellSeriesReader {
 public:
  explicit WellSeriesReader(const WellSeries& series);
  // The next answer, or nullopt after the last.
  std::optional<WellAnswer> next();

 private:
  const WellSeries& series_;
  CsvRowReader reader_;
  CsvRow row_;
  long given_ = 0;
};

struct WellAnswers {
  std::vector<WellAnswer> answers;  // in the order the dialogue asks
  WellSeries series;                // after them
  std::vector<WellFault> faults;    // empty: the file can be used
  // Every answer in order, the series' included, each as a copy.
  std::vector<WellAnswer> listed() const;
};

}  // namespace platform

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "platform/terminal/terminal.h"

namespace platform {

// "FILE: row R, column C: reason", or "FILE: reason" for a fault without a
// place of its own.
std::string wellFaultLine(std::string_view file, const WellFault& fault);

// The answers of a well file, given at the waits of their names, each once.
// Every other wait goes to the next hook (a session being saved) or to the
// keyboard; the next hook is told every answer taken, the well's included.
class WellHook : public AnswerHook {
 public:
  // trying: the answers given only to try the values too.
  WellHook(const WellAnswers& well, AnswerHook* next, bool trying = false);

  std::optional<int> keyInstead(Terminal& terminal, const Wait& wait) override;
  std::optional<std::string> lineInstead(Terminal& terminal, const Wait& wait) override;
  void keyTaken(const Wait& wait, int key) override;
  void lineTaken(const Wait& wait, const std::string& line) override;
  void refused(const Wait& wait) override;
  void sessionEnded() override;
  void passedOver(const Wait& wait) override;
  // True until the first wait the well does not answer: the pauses of the
  // screens it answers do not wait.
  bool answersWaiting() const override;

 protected:
  // The well's answer for the wait, taken; nullptr when it has none. It
  // stays valid until the next answer is taken.
  const WellAnswer* take(const Wait& wait, bool key);
  // The answer given last and the wait it was given at.
  const WellAnswer* lastGiven_ = nullptr;
  std::string lastWait_;

 private:
  std::map<std::string, const WellAnswer*> byWait_;
  WellSeriesReader series_;
  std::optional<WellAnswer> nextInSeries_;  // read ahead, to match its wait
  WellAnswer fromSeries_;                   // the series' answer taken last
  AnswerHook* next_;
  bool fromWell_ = true;
};

// The dialogue run once on a terminal without a screen or keys, with the
// well's answers, up to the first wait they do not answer: the answers it
// refuses, each at its place with the reason the dialogue gives. The
// screen's bytes are looked at only after a refusal, for its reason; none
// are kept otherwise.
std::vector<WellFault> dryRunRefusals(const WellAnswers& well, const std::function<void(Terminal&)>& dialogue);

}  // namespace platform
