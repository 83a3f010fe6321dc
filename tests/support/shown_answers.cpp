/*
 * Turns what was read from a well file into one line of text, in which faults, if there are any,
 * take the place of the answers.
 */
#include "tests/support/shown_answers.h"

namespace testing_support {

std::string shown(const platform::WellAnswers& read) {
  std::string text;
  auto add = [&text](const std::string& item) { text += (text.empty() ? "" : " | ") + item; };
  if (!read.faults.empty()) {
    for (const platform::WellFault& fault : read.faults) {
      // A fault in row 0 shows its reason without a position.
      add((fault.row ? "row " + std::to_string(fault.row) + ", column " + std::to_string(fault.column) + ": " : "") +
          fault.reason);
    }
    return text;
  }
  for (const platform::WellAnswer& answer : read.listed()) {
    if (answer.tryingOnly) continue;  // see TriesTheValuesAfterATextTheFileDoesNotHold
    add(answer.wait + (answer.key ? "<" + answer.text + ">" : "=" + answer.text));
  }
  return text;
}

}  // namespace testing_support
