#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a well file gives the dialogue: each value as it would be typed, for
// the wait of its name, with its place in the file for a refusal.

namespace platform {

struct WellAnswer {
  std::string wait;        // the name of the wait it answers
  std::string text;        // a line as typed; for a key wait, its one key
  bool key = false;        // answers a key wait
  long row = 0;            // its place in the file (row 0: derived, no cell)
  std::size_t column = 0;
};

// A fault of a well file, at its place ("row 4, column 2: ...").
struct WellFault {
  long row = 0;
  std::size_t column = 0;
  std::string reason;
};

struct WellAnswers {
  std::vector<WellAnswer> answers;  // in the order the dialogue asks
  std::vector<WellFault> faults;    // empty: the file can be used
};

}  // namespace platform
