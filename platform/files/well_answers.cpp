/*
 * Turns a well file's answers into replies at the dialogue's waits. WellHook keeps the single
 * answers in a map by wait name and reads the series one answer ahead through WellSeriesReader,
 * which builds each answer from the table's bytes when it is needed. At a wait the next hook is
 * asked first, then the map, then the series, and what the well gives is reported to the next
 * hook. Both classes point into the data they are built from, which must outlive them unchanged.
 */
#include "platform/files/well_answers.h"

#include <charconv>

#include "platform/tables/csv_tokens.h"

namespace platform {

std::string wellFaultLine(std::string_view file, const WellFault& fault) {
  std::string line = std::string(file) + ": ";
  if (fault.row > 0) {
    line += "row " + std::to_string(fault.row);
    if (fault.column > 0) line += ", column " + std::to_string(fault.column);
    line += ": ";
  }
  // A cell's control characters shown, never sent to the terminal.
  for (const char c : fault.reason) {
    // Unsigned, so that UTF-8 bytes above 0x7F are not taken for negative values below 0x20 and
    // escaped. Byte 0x1B comes out as \x1B: the high half is 1, the low half 11, the digit B.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 15];
    } else {
      line += c;
    }
  }
  return line;
}

WellSeriesReader::WellSeriesReader(const WellSeries& series) : series_(&series), rows_(series.table) {}

bool WellSeriesReader::nextRow() {
  const WellSeries& series = *series_;
  if (series.order.empty()) return rows_.next() != nullptr;
  if (step_ >= series.order.size()) return false;
  const CsvRowReader::Place place = series.order[step_++];
  // A gap has no row to read but still counts as one, so the rows after it keep their numbers.
  gap_ = place.at == WellSeries::kGap;
  if (gap_) return true;
  CsvRowReader reader(series.table.bytes, series.table.separator, place);
  const Result<bool> read = reader.next(ordered_);
  if (!read || !*read) return false;
  ordered_.cells.resize(series.table.width);
  return true;
}

std::optional<WellAnswer> WellSeriesReader::next() {
  WellAnswer answer;
  if (!next(answer)) return std::nullopt;
  return answer;
}

bool WellSeriesReader::next(WellAnswer& answer) {
  const WellSeries& series = *series_;
  if (series.columns.empty()) return false;
  if (!inRow_ || nextColumn_ >= series.columns.size()) {
    inRow_ = nextRow();
    if (!inRow_) return false;
    nextColumn_ = 0;
    ++given_;
  }
  const CsvRow& row = series.order.empty() ? rows_.current() : ordered_;
  const WellSeriesColumn& column = series.columns[nextColumn_++];
  if (gap_) {
    answer.text.assign(series.gapAnswer);
  } else {
    const std::string_view cell = row.cell(column.column);
    Result<std::string> number = column.numbers.read(cell);
    // The column's own answer wins, then the converted figure, then the number as read; a cell
    // that gives no number goes to the dialogue as its trimmed text.
    std::optional<std::string> own = column.answerOf ? column.answerOf(cell, number) : std::nullopt;
    if (own) {
      answer.text.assign(*own);
    } else if (number && column.figure) {
      answer.text.assign(column.figure(*number));
    } else {
      answer.text.assign(number ? std::string_view(*number) : csvTrimmed(cell));
    }
  }
  // waitBefore, the row's number, waitAfter: "month 3 oil".
  char digits[24];
  // A 64-bit long takes at most 20 characters, so 24 hold it; to_chars writes no closing zero,
  // hence the end pointer used below.
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, given_);
  answer.wait.assign(column.waitBefore);
  answer.wait.append(digits, written.ptr);
  answer.wait.append(column.waitAfter);
  answer.key = false;
  answer.row = gap_ ? 0 : row.row;
  answer.column = gap_ ? 0 : column.column + 1;
  answer.refusedAs.clear();
  answer.tryingOnly = false;
  answer.unaskedPassedOver = column.unaskedPassedOver;
  if (nextColumn_ == series.columns.size() && !series.rowRefusedAs.empty()) {
    answer.refusedAs = series.rowRefusedAs + std::to_string(given_);
  }
  return true;
}

std::vector<WellAnswer> WellAnswers::listed() const {
  std::vector<WellAnswer> all = answers;
  WellSeriesReader reader(series);
  while (std::optional<WellAnswer> answer = reader.next()) all.push_back(std::move(*answer));
  return all;
}

WellHook::WellHook(const WellAnswers& well, AnswerHook* next, bool trying) : series_(well.series), next_(next) {
  for (const WellAnswer& answer : well.answers) {
    // Of two answers with the same wait name, emplace keeps the first.
    if (trying || !answer.tryingOnly) byWait_.emplace(answer.wait, &answer);
  }
  if (!trying || !well.series.triedAsRead) readNextInSeries();
}

void WellHook::readNextInSeries() {
  if (!nextInSeries_) nextInSeries_.emplace();
  if (!series_.next(*nextInSeries_)) nextInSeries_.reset();
}

const WellAnswer* WellHook::take(const Wait& wait, bool key) {
  if (wait.system) return nullptr;
  const WellAnswer* answer = nullptr;
  const auto found = byWait_.find(wait.name);
  // An answer of the other kind (a key where a line is asked) stays in the map, and the series is
  // not tried in its place.
  if (found != byWait_.end() && found->second->key == key) {
    answer = found->second;
    byWait_.erase(found);
  } else if (found == byWait_.end() && !key && nextInSeries_) {
    // A value the dialogue does not ask of this row is passed over when
    // it asks for one after it.
    if (nextInSeries_->wait != wait.name && nextInSeries_->unaskedPassedOver) {
      std::optional<WellAnswer> ahead = nextInSeries_;
      // Searched on a copy of the reader, so a search that fails leaves the series where it was.
      // With oil and gas both skippable, a wait for "month 3 water" reads past "month 3 oil" and
      // "month 3 gas", and the series then goes on after water.
      WellSeriesReader probe = series_;
      while (ahead && ahead->wait != wait.name && ahead->unaskedPassedOver) ahead = probe.next();
      if (ahead && ahead->wait == wait.name) {
        series_ = probe;
        nextInSeries_ = std::move(ahead);
      }
    }
    if (nextInSeries_ && nextInSeries_->wait == wait.name) {
      // Moved out first, as the read ahead writes over nextInSeries_.
      fromSeries_ = std::move(*nextInSeries_);
      readNextInSeries();
      answer = &fromSeries_;
    }
  }
  if (!answer) {
    // Nothing sets this back: from the first miss on, answersWaiting counts only the next hook's
    // answers.
    fromWell_ = false;
    return nullptr;
  }
  lastGiven_ = answer;
  lastWait_ = wait.name;
  return answer;
}

std::optional<int> WellHook::keyInstead(Terminal& terminal, const Wait& wait) {
  // Asked first even where the well has the answer: SessionAnswers notes the prompt in this call
  // and writes it when keyTaken follows.
  if (next_) {
    if (std::optional<int> given = next_->keyInstead(terminal, wait)) return given;
  }
  const WellAnswer* answer = take(wait, true);
  if (!answer) return std::nullopt;
  // Unsigned, so a byte above 0x7F does not become a negative key.
  const int key = static_cast<unsigned char>(answer->text[0]);
  if (next_) next_->keyTaken(wait, key);
  return key;
}

std::optional<std::string> WellHook::lineInstead(Terminal& terminal, const Wait& wait) {
  if (next_) {
    if (std::optional<std::string> given = next_->lineInstead(terminal, wait)) return given;
  }
  const WellAnswer* answer = take(wait, false);
  if (!answer) return std::nullopt;
  if (next_) next_->lineTaken(wait, answer->text);
  return answer->text;
}

void WellHook::keyTaken(const Wait& wait, int key) {
  if (next_) next_->keyTaken(wait, key);
}

void WellHook::lineTaken(const Wait& wait, const std::string& line) {
  if (next_) next_->lineTaken(wait, line);
}

void WellHook::refused(const Wait& wait) {
  if (next_) next_->refused(wait);
}

void WellHook::refusedBecause(const Wait& wait, std::string_view reason) {
  if (next_) next_->refusedBecause(wait, reason);
}

void WellHook::sessionEnded() {
  if (next_) next_->sessionEnded();
}

void WellHook::passedOver(const Wait& wait) {
  if (next_) next_->passedOver(wait);
}

bool WellHook::answersWaiting() const {
  return (fromWell_ && (!byWait_.empty() || nextInSeries_)) || (next_ && next_->answersWaiting());
}

}  // namespace platform
