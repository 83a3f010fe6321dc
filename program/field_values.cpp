/*
 * Indexes the answers of a well and of the deck by wait as pointers into the callers' vectors, so
 * both must outlive this object unmoved.
 */
#include "program/field_values.h"

namespace program {

using platform::WellAnswer;
using platform::WellFault;

FieldValues::FieldValues(const std::vector<WellAnswer>& well, const platform::WellAnswers& deck) : deck_(deck) {
  for (const std::vector<WellAnswer>* answers : {&well, &deck.answers}) {
    for (const WellAnswer& answer : *answers) {
      // emplace leaves an existing key alone, so the first answer for a wait wins, also within one
      // list.
      if (!answer.tryingOnly) byWait_.emplace(answer.wait, &answer);
    }
  }
}

const WellAnswer* FieldValues::find(std::string_view wait) const {
  const auto found = byWait_.find(wait);
  return found == byWait_.end() ? nullptr : found->second;
}

WellFault FieldValues::faultAt(const WellAnswer& answer, std::string reason) const {
  // Told by address, not content: a copy of a deck answer would be reported at the well's place.
  const bool fromDeck = !deck_.answers.empty() && &answer >= &deck_.answers.front() && &answer <= &deck_.answers.back();
  if (!fromDeck) return WellFault{answer.row, answer.column, std::move(reason)};
  std::string place = "row " + std::to_string(answer.row);
  // Column 0 is left out: row 3, column 0 gives "the deck's row 3: ...".
  if (answer.column > 0) place += ", column " + std::to_string(answer.column);
  return WellFault{0, 0, "the deck's " + place + ": " + reason};
}

WellFault FieldValues::refusedAt(const WellAnswer& answer, std::string_view reason) const {
  return faultAt(answer, "'" + answer.text + "' is refused: " + std::string(reason));
}

WellFault FieldValues::missing(std::string_view name) {
  return WellFault{0, 0, "no '" + std::string(name) + "' in the well file or the deck"};
}

}  // namespace program
