#include "platform/printing/print_pages.h"

#include <algorithm>

#include "platform/base/display_width.h"

namespace platform {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kFormFeed = '\f';
constexpr int kTabStop = 8;

// How many bytes after ESC and its command letter the command takes, for
// the ESC/P commands a report may begin with: ESC N n (skip over the
// perforation), ESC Q n (right margin), ESC l n (left margin), ESC C n
// (page length in lines; ESC C 0 n in inches), ESC A n, ESC 3 n, ESC J n
// (line spacing and feed). Every other command is the letter alone.
size_t parameterBytes(std::string_view report, size_t command) {
  switch (report[command]) {
    case 'N': case 'Q': case 'l': case 'A': case '3': case 'J': return 1;
    case 'C': return command + 1 < report.size() && report[command + 1] == '\0' ? 2 : 1;
    default: return 0;
  }
}

}  // namespace

std::vector<PrintedPage> reportPages(std::string_view report, int linesPerPage) {
  linesPerPage = std::max(linesPerPage, 1);
  std::vector<PrintedPage> pages;
  PrintedPage page;
  std::string line;
  bool lineStarted = false;  // a line with text, or ended by its line end
  auto endLine = [&] {
    if (static_cast<int>(page.size()) == linesPerPage) {
      pages.push_back(std::move(page));
      page.clear();
    }
    page.push_back(std::move(line));
    line.clear();
    lineStarted = false;
  };
  auto endPage = [&] {
    if (lineStarted) endLine();
    if (!page.empty()) pages.push_back(std::move(page));
    page.clear();
  };
  for (size_t k = 0; k < report.size(); ++k) {
    const char c = report[k];
    if (c == '\n') {
      lineStarted = true;
      endLine();
    } else if (c == kFormFeed) {
      endPage();
    } else if (c == kEscape) {
      if (k + 1 < report.size()) k += 1 + parameterBytes(report, k + 1);
    } else if (c == '\t') {
      line.append(static_cast<size_t>(kTabStop - displayWidth(line) % kTabStop), ' ');
      lineStarted = true;
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != '\x7f') {
      line += c;
      lineStarted = true;
    }
  }
  endPage();
  return pages;
}

int widestLine(const std::vector<PrintedPage>& pages) {
  int widest = 0;
  for (const PrintedPage& page : pages)
    for (const std::string& line : page) widest = std::max(widest, displayWidth(line));
  return widest;
}

}  // namespace platform
