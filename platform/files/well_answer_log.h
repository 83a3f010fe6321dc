#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/well_answers.h"
#include "platform/tables/well_mapping.h"

// A well file's answers written down in the order the dialogue asks for
// them, each with its cell's place, and the faults found on the way: what
// both programs' well-file readers do alike.

namespace platform {

class WellAnswerLog {
 public:
  WellAnswerLog(WellAnswers& out, const WellMapping& file) : out_(out), file_(file) {}

  void fault(long row, std::size_t column, std::string reason);
  const WellCell* value(std::string_view name) const { return file_.value(name); }
  // The cell's text, as typed at the wait.
  void line(std::string_view wait, const WellCell& cell);
  // A text the file does not hold, given only when the values are tried.
  void tryingOnly(std::string_view wait, std::string text);
  // The cell's number as the file's own rule takes it, given at the wait;
  // nullopt, and a fault, when it is refused (or there is no cell).
  std::optional<double> number(std::string_view wait, const WellCell* cell);

 protected:
  // The text given at the wait, from the cell's place.
  void give(std::string_view wait, std::string text, const WellCell& cell);

  WellAnswers& out_;
  const WellMapping& file_;
};

}  // namespace platform
