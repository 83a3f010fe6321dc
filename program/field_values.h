#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/well_answers.h"

// A well's answers of --field, then the deck's, by their waits: what both
// programs' field arithmetic reads its values from, and the places its
// refusals are told at.

namespace program {

class FieldValues {
 public:
  // The well's answers (which the caller keeps) come before the deck's: a
  // value of both is the well's own.
  FieldValues(const std::vector<platform::WellAnswer>& well, const platform::WellAnswers& deck);

  const platform::WellAnswer* find(std::string_view wait) const;

  // A fault of the answer: at its place in the well's file, or, for the
  // deck's, at the deck's place told in its words (the well's own place is
  // the row it begins at).
  platform::WellFault faultAt(const platform::WellAnswer& answer, std::string reason) const;
  // "'text' is refused: reason", at the answer's place.
  platform::WellFault refusedAt(const platform::WellAnswer& answer, std::string_view reason) const;
  // A value neither the well nor the deck holds.
  static platform::WellFault missing(std::string_view name);

 private:
  const platform::WellAnswers& deck_;
  std::map<std::string, const platform::WellAnswer*, std::less<>> byWait_;
};

}  // namespace program
