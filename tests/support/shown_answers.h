#pragma once

#include <string>

#include "platform/files/well_answers.h"

namespace testing_support {

// A well file's answers as "wait=text" joined by " | " (keys as
// "wait<k>"; answers given only to try the values after them left out), or
// its faults as "row R, column C: reason" joined the same way.
std::string shown(const platform::WellAnswers& read);

}  // namespace testing_support
