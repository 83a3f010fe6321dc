/*
 * Turns the terminal's byte stream into plain lines of text by keeping a grid of what the screen
 * shows. send hands the bytes to interpret, which writes characters into the grid at the cursor
 * and acts on line ends and control sequences. A row reaches the output only when it scrolls off
 * the top, when the screen is cleared or at finish, so text overwritten in place goes out in its
 * last state. Bytes cut off in mid-sequence wait in carry_ for the next send.
 */
#include "platform/plain_screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display_width.h"

namespace platform {

namespace {

// Longer than any control sequence the Terminal sends.
constexpr size_t kLongestSequence = 64;

}  // namespace

PlainScreen::PlainScreen(ScreenDevice& output) : output_(output) {}

// Leaving graphics sets redrawing_, so the next clear blanks the grid without sending its rows;
// text drawn again after it would otherwise go out twice.
void PlainScreen::graphicsMode(bool shown) {
  graphics_ = shown;
  carry_.clear();
  if (!shown) redrawing_ = true;
}

void PlainScreen::send(std::string_view bytes) {
  if (graphics_) return;
  std::string out;
  if (carry_.empty()) {
    interpret(bytes, out);
  } else {
    // The carried bytes move to a string of their own because interpret assigns carry_ while its
    // view of the input is still in use.
    std::string joined = std::move(carry_);
    carry_.clear();
    joined.append(bytes);
    interpret(joined, out);
  }
  if (!out.empty()) output_.send(out);
}

void PlainScreen::finish() {
  std::string out;
  clearScreen(out);
  if (!out.empty()) output_.send(out);
}

std::string PlainScreen::picture() const {
  std::string rows;
  for (int r = 0; r < kScreenRows; ++r) appendRow(r, rows);
  return rows;
}

void PlainScreen::interpret(std::string_view bytes, std::string& out) {
  size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      character(byte);
      ++at;
    } else if (byte == 0x1B) {
      // ESC [ parameters final, or ESC and one character.
      if (at + 1 >= bytes.size()) break;
      if (bytes[at + 1] != '[') {
        at += 2;
        continue;
      }
      size_t end = at + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      if (end >= bytes.size()) {
        // The limit keeps a sequence that never ends from holding back all later text.
        if (end - at < kLongestSequence) break;  // the rest comes with the next send
        at += 2;  // no sequence the Terminal sends: shown as the text after it
        continue;
      }
      control(bytes[end], bytes.substr(at + 2, end - at - 2), out);
      at = end + 1;
    } else if (byte == '\n') {
      lineEnd(out);
      ++at;
    } else if (byte == '\r') {
      column_ = 0;
      lastRow_ = -1;
      ++at;
    } else if (byte < 0x80) {
      ++at;  // other control characters show nothing
    } else {
      const Utf8Character next = utf8CharacterAt(bytes, at);
      if (next.length == 0) {
        // The lead byte tells how many bytes to expect: E2 82 at the end of the input has two of
        // three, so it waits. With enough bytes there the sequence is malformed, and only one byte
        // is skipped, so that reading resumes at the next.
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (bytes.size() - at < length) break;  // the rest comes with the next send
        character(kReplacementCharacter);
        ++at;
      } else {
        character(next.code);
        at += static_cast<size_t>(next.length);
      }
    }
  }
  carry_.assign(bytes.substr(at));
}

// A character of width 2 needs a free column to its right; character() sees to that before
// calling.
void PlainScreen::place(char32_t c, int width) {
  Row& cells = line(row_);
  // Half of a wide character written over blanks its other half.
  auto unpair = [&cells](int column) {
    if (column < 0 || column >= kScreenColumns) return;
    if (cells[column].character == kWideRightHalf && column > 0) cells[column - 1] = Cell{};
    if (column + 1 < kScreenColumns && cells[column + 1].character == kWideRightHalf) cells[column + 1] = Cell{};
  };
  unpair(column_);
  if (width == 2) unpair(column_ + 1);
  cells[column_] = Cell{c, 0};
  if (width == 2) cells[column_ + 1] = Cell{kWideRightHalf, 0};
  lastRow_ = row_;
  lastColumn_ = column_;
  // The cursor stays in the last column: the Terminal ends every full row itself.
  column_ = std::min(column_ + width, kScreenColumns - 1);
}

void PlainScreen::character(char32_t c) {
  const int width = characterWidth(c);
  if (width == 0) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return;
    // A zero-width character joins the cell last written, not the cursor's, which has usually
    // moved on. lastRow_ is -1 after a cursor move, line end or clear, and the mark is then
    // dropped.
    if (lastRow_ >= 0) line(lastRow_)[lastColumn_].mark = c;
    return;
  }
  if (width == 2 && column_ == kScreenColumns - 1) {
    place(U' ', 1);
    return;
  }
  place(c, width);
}

void PlainScreen::lineEnd(std::string& out) {
  lastRow_ = -1;
  if (row_ < kScreenRows - 1) {
    ++row_;
    return;
  }
  // The top row scrolls away: it goes out now.
  appendRow(0, out);
  // The row must be blanked before top_ moves on: the rows form a ring, and this one then becomes
  // the empty bottom row.
  line(0).fill(Cell{});
  top_ = (top_ + 1) % kScreenRows;
}

void PlainScreen::control(char final, std::string_view parameters, std::string& out) {
  if (final == 'H' || final == 'f') {
    int row = 1;
    int column = 1;
    if (!parameters.empty()) {
      const std::string text(parameters);
      char* rest = nullptr;
      row = static_cast<int>(std::strtol(text.c_str(), &rest, 10));
      if (*rest == ';') column = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
    }
    // Positions count from 1, so "5;10" gives row_ 4 and column_ 9; a missing or zero figure
    // becomes 1.
    row_ = std::clamp(row, 1, kScreenRows) - 1;
    column_ = std::clamp(column, 1, kScreenColumns) - 1;
    lastRow_ = -1;
  } else if (final == 'J' && parameters == "2") {
    if (redrawing_) {
      redrawing_ = false;
      for (Row& cells : rows_) cells.fill(Cell{});
      return;
    }
    clearScreen(out);
  }
  // Colours, the cursor shown or hidden and the rest change no text.
}

// Blank rows below the last text are left out, but those between texts go out as empty lines. The
// cursor stays where it is.
void PlainScreen::clearScreen(std::string& out) {
  int last = kScreenRows - 1;
  auto blank = [this](int row) {
    return std::all_of(line(row).begin(), line(row).end(), [](const Cell& c) { return c.character == U' ' && c.mark == 0; });
  };
  while (last >= 0 && blank(last)) --last;
  for (int r = 0; r <= last; ++r) appendRow(r, out);
  for (Row& cells : rows_) cells.fill(Cell{});
  lastRow_ = -1;
}

void PlainScreen::appendRow(int row, std::string& out) const {
  const Row& cells = line(row);
  int end = kScreenColumns;
  while (end > 0 && cells[end - 1].character == U' ' && cells[end - 1].mark == 0) --end;
  for (int c = 0; c < end; ++c) {
    if (cells[c].character == kWideRightHalf) continue;
    appendUtf8(out, cells[c].character);
    if (cells[c].mark != 0) appendUtf8(out, cells[c].mark);
  }
  out += '\n';
}

}  // namespace platform
