#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The notice for a window smaller than the 80 x 25 screen, in lines of whole
// words that fit the window's width, no more lines than it has rows.
std::vector<std::string> smallWindowNotice(std::string_view programName, int columns, int rows);

}  // namespace platform
