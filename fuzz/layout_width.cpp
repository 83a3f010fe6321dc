/*
 * Shrinks each number in a line to one '#', measures what is left, and finds the first line too
 * wide for the screen or for a printed report. The screen side is a state machine whose state
 * outlives each call, so sequences may be cut anywhere: feed decodes control sequences and UTF-8,
 * printable advances the column and gathers the text, and endLine judges the gathered line. A
 * wrapped line is judged only once something ends it, so one still open is not yet in found(). The
 * paper side keeps no state and splits a whole job in one call.
 */
#include "fuzz/layout_width.h"

#include <cctype>

#include "platform/base/display_width.h"

namespace fuzzing {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the number starting at `at` ends, or `at` when none starts there.
std::size_t numberEnd(std::string_view text, std::size_t at) {
  std::size_t k = at;
  while (k < text.size() && (text[k] == '%' || text[k] == '-' || text[k] == '+')) ++k;
  const std::size_t digitsFrom = k;
  bool digits = false;
  while (k < text.size() && (isDigit(text[k]) || text[k] == '.' || text[k] == ',')) {
    digits = digits || isDigit(text[k]);
    ++k;
  }
  // Signs and separators without a digit are text: returning the start makes the caller copy one
  // character and go on.
  if (!digits) return at;
  // Separators after the last digit are not part of it.
  while (k > digitsFrom && !isDigit(text[k - 1])) --k;
  // An exponent counts only with a digit behind it: "1.2E+07" is taken whole, while "5e" ends
  // after the 5 and keeps its e.
  if (k + 1 < text.size() && (text[k] == 'e' || text[k] == 'E' || text[k] == 'D')) {
    std::size_t e = k + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && isDigit(text[e])) {
      while (e < text.size() && isDigit(text[e])) ++e;
      k = e;
    }
  }
  return k;
}

}  // namespace

std::string numbersAsOneColumn(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    const std::size_t end = numberEnd(text, k);
    if (end > k) {
      out += '#';
      k = end;
    } else {
      out += text[k++];
    }
  }
  return out;
}

int layoutWidth(std::string_view text) { return platform::displayWidth(numbersAsOneColumn(text)); }

void ScreenWidthWatch::problem(std::string what) {
  if (found_.empty()) found_ = std::move(what);
}

// line_ joins the rows of a wrapped line, so 80 letters and 20 more in the next row are judged as
// 100 columns. column_ is left alone; callers that move the cursor set it themselves.
void ScreenWidthWatch::endLine() {
  if (checkWrapped_ && layoutWidth(line_) > kScreenColumns) {
    problem("a line of " + std::to_string(platform::displayWidth(line_)) +
            " columns wraps on the screen: \"" + line_ + "\"");
  }
  line_.clear();
  wrapState_ = 0;
}

void ScreenWidthWatch::printable(char32_t character) {
  const int width = platform::characterWidth(character);
  // A wide character needs both its columns: from column_ 78 it just fits, from 79 it would reach
  // 81. This holds whatever checkWrapped_ says.
  if (column_ + width > kScreenColumns) {
    problem("a character sent beyond column " + std::to_string(kScreenColumns) + " of the screen, after \"" + line_ +
            "\"");
  }
  if (wrapState_ == 3) {
    // The row was full and the text goes on after the terminal's line end.
    wrapState_ = 0;
  } else if (wrapState_ != 0) {
    endLine();
  }
  column_ += width;
  if (character < 0x80) {
    line_ += static_cast<char>(character);
  } else {
    // Back to UTF-8, last byte first, six bits at a time: U+00E9 gives 0xa9, and the 3 left over
    // makes the lead byte 0xc3.
    char32_t c = character;
    char bytes[4];
    int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    for (int k = n - 1; k > 0; --k) {
      bytes[k] = static_cast<char>(0x80 | (c & 0x3f));
      c >>= 6;
    }
    bytes[0] = static_cast<char>((n == 2 ? 0xc0 : n == 3 ? 0xe0 : 0xf0) | c);
    line_.append(bytes, static_cast<std::size_t>(n));
  }
  // Only a full row arms the wrap; "\r" and then "\n" must follow directly for the next character
  // to continue line_.
  if (column_ >= kScreenColumns) wrapState_ = 1;
}

void ScreenWidthWatch::feed(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (escape_ == 1) {
      escape_ = b == '[' ? 2 : b == ']' ? 3 : 0;
      csi_.clear();
      if (escape_ == 0) endLine();
      continue;
    }
    if (escape_ == 2) {
      if (b >= 0x40 && b <= 0x7e) {
        escape_ = 0;
        // A cursor move or a clear ends the line; the column is where the
        // cursor goes.
        if (b == 'H' || b == 'f') {
          const std::size_t semicolon = csi_.find(';');
          // "3;80" gives column 80, kept as 79 because column_ counts from zero.
          const int column = semicolon == std::string::npos ? 1 : std::atoi(csi_.c_str() + semicolon + 1);
          endLine();
          column_ = column > 0 ? column - 1 : 0;
        } else if (b == 'G') {
          endLine();
          column_ = csi_.empty() ? 0 : std::max(0, std::atoi(csi_.c_str()) - 1);
        } else if (b == 'C') {
          endLine();
          column_ += csi_.empty() ? 1 : std::atoi(csi_.c_str());
        } else if (b == 'D') {
          endLine();
          column_ = std::max(0, column_ - (csi_.empty() ? 1 : std::atoi(csi_.c_str())));
        } else if (b != 'm') {
          // Colour changes ("m") leave the line open, so text in several colours is measured as
          // one line.
          endLine();
        }
      } else {
        csi_ += static_cast<char>(b);
      }
      continue;
    }
    if (escape_ == 3) {
      if (b == 0x07 || b == 0x1b) escape_ = b == 0x1b ? 1 : 0;
      continue;
    }
    if (utf8More_ > 0) {
      if ((b & 0xc0) == 0x80) {
        utf8_ = (utf8_ << 6) | (b & 0x3f);
        if (--utf8More_ == 0) printable(utf8_);
        continue;
      }
      // The broken character counts as one U+FFFD, and the byte that broke it still goes through
      // the tests below.
      utf8More_ = 0;
      printable(0xfffd);
    }
    if (b == 0x1b) {
      escape_ = 1;
    } else if (b == '\r') {
      column_ = 0;
      if (wrapState_ == 1) wrapState_ = 2;
      else endLine();
    } else if (b == '\n') {
      if (wrapState_ == 2) wrapState_ = 3;
      else endLine();
    } else if (b == '\b') {
      endLine();
      if (column_ > 0) --column_;
    } else if (b < 0x20 || b == 0x7f) {
      endLine();
    } else if (b < 0x80) {
      printable(b);
    } else if ((b & 0xe0) == 0xc0) {
      utf8_ = b & 0x1f, utf8More_ = 1;
    } else if ((b & 0xf0) == 0xe0) {
      utf8_ = b & 0x0f, utf8More_ = 2;
    } else if ((b & 0xf8) == 0xf0) {
      utf8_ = b & 0x07, utf8More_ = 3;
    } else {
      printable(0xfffd);
    }
  }
}

bool typedLinesShort(const std::vector<std::string>& typedLines) {
  // Sizes are in bytes, so five wide characters of three bytes each already count as long.
  for (const std::string& line : typedLines)
    if (line.size() > kShortTypedLine) return false;
  return true;
}

std::string widePaperLine(std::string_view job, int widest, Figures figures) {
  std::size_t number = 0;
  // With <=, text after the last "\n" is measured too; after a final "\n" that is an empty line.
  for (std::size_t at = 0; at <= job.size();) {
    std::size_t end = job.find('\n', at);
    if (end == std::string_view::npos) end = job.size();
    ++number;
    std::string line;
    for (std::size_t k = at; k < end; ++k) {
      const char c = job[k];
      if (c == '\x1b' && k + 2 < end && job[k + 1] == 'N') {
        k += 2;  // the skip over the perforation: ESC "N" and its count
      } else if (c != '\r' && c != '\f') {
        line += c;
      }
    }
    // Moved on before the continue below, which would otherwise measure the same line forever.
    at = end + 1;
    const int width = figures == Figures::Counted ? platform::displayWidth(line) : layoutWidth(line);
    if (width <= widest) continue;
    return "line " + std::to_string(number) + " is " + std::to_string(platform::displayWidth(line)) + " columns" +
           (figures == Figures::Counted ? "" : ", " + std::to_string(width) + " with each number as one") +
           ", wider than " + std::to_string(widest) + ": \"" + line + "\"";
  }
  return {};
}

}  // namespace fuzzing
