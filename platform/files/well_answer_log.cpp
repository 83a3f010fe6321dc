/*
 * Appends answers and faults to the caller's WellAnswers in the order of the calls, so a reader
 * must call it in the order the dialogue asks.
 */
#include "platform/files/well_answer_log.h"

#include <cstdlib>
#include <utility>

namespace platform {

void WellAnswerLog::fault(long row, std::size_t column, std::string reason) {
  out_.faults.push_back(WellFault{row, column, std::move(reason)});
}

void WellAnswerLog::line(std::string_view wait, const WellCell& cell) { give(wait, cell.text, cell); }

void WellAnswerLog::tryingOnly(std::string_view wait, std::string text) {
  out_.answers.push_back(WellAnswer{std::string(wait), std::move(text), false, 0, 0, {}, true, false});
}

// The text given at the wait and the number returned come from one reading of the cell, so they
// agree. Without a cell it returns nullopt and adds no fault itself.
std::optional<double> WellAnswerLog::number(std::string_view wait, const WellCell* cell) {
  if (!cell) return std::nullopt;
  const std::optional<std::string> text = file_.number(*cell, out_.faults);
  if (!text) return std::nullopt;
  give(wait, *text, *cell);
  return std::strtod(text->c_str(), nullptr);
}

void WellAnswerLog::give(std::string_view wait, std::string text, const WellCell& cell) {
  out_.answers.push_back(WellAnswer{std::string(wait), std::move(text), false, cell.row, cell.column, {}, false, false});
}

}  // namespace platform
