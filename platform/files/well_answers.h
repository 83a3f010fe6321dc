#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/number_cell.h"
#include "platform/tables/well_mapping.h"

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
  // Of a series: passed over when the dialogue asks for a later one of its
  // row instead (a value the keyboard's answer leaves unasked).
  bool unaskedPassedOver = false;
};

// One column of a series: the wait of its cell in the k-th row (from 1) is
// waitBefore, k, waitAfter ("month 3 oil"); its text is the cell's number.
struct WellSeriesColumn {
  std::size_t column = 0;  // the cell, counted from 0
  std::string waitBefore, waitAfter;
  NumberColumn numbers;            // how the column writes its numbers
  bool unaskedPassedOver = false;  // see WellAnswer
  // The answer a cell gives in place of its number where the program has
  // one (a month of no oil, "shut in"); empty, or nullopt: the number.
  // Given the cell and its number as the column reads it (read once).
  std::function<std::optional<std::string>(std::string_view cell, const Result<std::string>& number)> answerOf;
  // The number as the dialogue takes it, when not as the file writes it
  // (a figure in another unit); empty: as written.
  std::function<std::string(const std::string&)> figure;
};

// Line answers that the table of the file gives, some a row, asked for
// after all the other answers: kept as the table's place in the file's
// bytes and read again as the dialogue asks for them, so that a table of
// any length is not held in memory.
struct WellSeries {
  WellTablePlace table;  // rows 0: no series
  std::vector<WellSeriesColumn> columns;
  // When not empty, what a refusal at a row's last answer is of: this and
  // the row's number from 1 ("reading 3"): the dialogue refuses the row.
  std::string rowRefusedAs;
  // When not empty, the rows in the order the dialogue asks for them (the
  // file's put in time order): each a row's place, or kGap for a row the
  // file does not hold, whose answers are gapAnswer (a month shut in).
  static constexpr std::size_t kGap = static_cast<std::size_t>(-1);
  std::vector<CsvRowReader::Place> order;
  std::string gapAnswer;
  // Every answer was tried as the file was read, by the dialogue's own
  // rule for its wait (a month's oil): the run that tries the values gives
  // none of them and so ends at the series' first wait, however long the
  // series is.
  bool triedAsRead = false;
};

// The series' answers one after another, a row's in the columns' order,
// each read from the file's bytes when it is asked for.
class WellSeriesReader {
 public:
  explicit WellSeriesReader(const WellSeries& series);
  // The next answer, or nullopt after the last.
  std::optional<WellAnswer> next();
  // The same written into answer (its texts' room reused, so that a long
  // series takes no allocation a month): false after the last.
  bool next(WellAnswer& answer);

 private:
  const WellSeries* series_;
  // The next row, in the series' order when it has one.
  bool nextRow();
  WellTableRows rows_;
  std::size_t step_ = 0;  // of the series' order
  CsvRow ordered_;        // the row at that step
  bool gap_ = false;      // the step is a gap
  bool inRow_ = false;
  std::size_t nextColumn_ = 0;
  long given_ = 0;  // rows begun
};

struct WellAnswers {
  std::vector<WellAnswer> answers;  // in the order the dialogue asks
  WellSeries series;                // after them
  std::vector<WellFault> faults;    // empty: the file can be used
  // What was taken from which column and what converted, for a line
  // before the first screen; empty when the file used the dialogue's own
  // names and units.
  std::string summary;
  // Waits the dialogue asks after a refusal when an earlier answer is what
  // is wrong, each with that answer's wait: the refusal is told at the
  // earlier answer's place ("formation temperature again": the formation
  // temperature).
  std::vector<std::pair<std::string, std::string>> askedAgain;
  // The table's columns that no answer comes from, for --csv to keep.
  WellKept kept;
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
  void refusedBecause(const Wait& wait, std::string_view reason) override;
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
  // The series' next answer read into nextInSeries_, its texts' room reused.
  void readNextInSeries();
  AnswerHook* next_;
  bool fromWell_ = true;
};

}  // namespace platform
