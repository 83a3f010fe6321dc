#pragma once

#include <string>
#include <string_view>
#include <vector>

// A report as pages of text, for a printer that is drawn on (Windows' own
// printing) rather than sent bytes: what a line printer would have put on
// paper, without the printer's own commands.
namespace platform {

// The least a page is laid out for: 80 columns (the reports are no wider)
// and 66 lines (11 inches at 6 lines an inch, the reports' own page).
inline constexpr int kPageColumns = 80;
inline constexpr int kPageLines = 66;

using PrintedPage = std::vector<std::string>;  // its lines, UTF-8, without line ends

// The report's bytes as pages of at most linesPerPage lines (at least 1):
// a form feed ends a page, and a full page goes on on the next; a page with
// no line at all (two form feeds in a row, one at the end) is not printed.
// Printer set-up commands (ESC and what it takes, "ESC N 6" among them),
// carriage returns and other control bytes are taken out; a tab is blanks
// to the next multiple of 8 columns.
std::vector<PrintedPage> reportPages(std::string_view report, int linesPerPage);

// The widest line of those pages, in columns.
int widestLine(const std::vector<PrintedPage>& pages);

}  // namespace platform
