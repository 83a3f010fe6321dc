#include "platform/terminal.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

namespace {

void appendCursorPosition(std::string& out, int row, int column) {
  char sequence[32];
  std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
  out += sequence;
}

// Gathered output beyond this is sent without waiting for the next input.
// Small pieces keep a long table flowing: a pseudo-terminal takes a piece
// while the next one is made, where one of 64 KiB made the program wait for
// the reader and then the reader for the program (a whole session took the
// time of both, twice that of cat). Still larger than a screen of 25 full
// rows, which goes out whole before the wait for input.
constexpr size_t kSendAtOnce = 8 * 1024;

// Alternate screen on, cursor hidden, attributes normal, cleared.
constexpr char kEnterGraphics[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Attributes normal, back to the normal screen, cursor shown.
constexpr char kLeaveGraphics[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
// The PC colour index as the terminal's colour number.
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool isControl(int key) { return key < 32 || (key >= kKeyRubout && key < 0xA0); }

bool typesCharacter(int key) { return key >= 0 && key < kKeyUp && !isControl(key) && (key < 0xD800 || key > 0xDFFF); }

// A combining mark, which belongs to the character before it: the editing
// keys step over a character and its marks as one.
bool joinsPrevious(char32_t c) { return characterWidth(c) == 0; }

// The text of a piped line as the programs take it: NUL bytes dropped and
// every byte that is not part of a UTF-8 character shown and kept as U+FFFD.
std::string cleanLine(std::string_view line) {
  std::u32string text = decodeTypedText(line);
  std::erase(text, U'\0');
  return encodeUtf8(text);
}

}  // namespace

Terminal::Terminal(KeySource& keys, ScreenDevice& device) : keys_(keys), device_(device) {}

void Terminal::put(char32_t character) {
  if (character == U'\n') {
    grid_.put(character);
    pending_ += "\r\n";
  } else if (character == U'\r') {
    grid_.put(character);
    pending_ += '\r';
  } else if (characterWidth(character) == 0) {
    // A control character shows nothing. A combining mark joins the cell
    // before it, which is sent again whole, mark and all, wherever the
    // cursor has gone since.
    grid_.put(character);
    if (grid_.lastRow() < 0 || grid_.mark(grid_.lastRow(), grid_.lastColumn()) != character) return;
    appendCursorPosition(pending_, grid_.lastRow(), grid_.lastColumn());
    appendUtf8(pending_, grid_.cell(grid_.lastRow(), grid_.lastColumn()));
    appendUtf8(pending_, character);
    sendCursor();
  } else {
    // A wide character does not fit in the last column: the grid leaves it
    // blank and goes to the next line.
    if (characterWidth(character) == 2 && grid_.column() == kScreenColumns - 1) pending_ += " \r\n";
    appendUtf8(pending_, character);
    grid_.put(character);
    // The device does not wrap by itself; the grid has gone to the next line.
    if (grid_.column() == 0) pending_ += "\r\n";
  }
}

void Terminal::putAscii(std::string_view text) {
  while (!text.empty()) {
    const size_t written = grid_.putAscii(text);
    pending_.append(text.data(), written);
    // The device does not wrap by itself; the grid has gone to the next line.
    if (grid_.column() == 0) pending_ += "\r\n";
    text.remove_prefix(written);
  }
}

void Terminal::writeAscii(std::string_view text) {
  settle();
  putAscii(text);
  if (pending_.size() >= kSendAtOnce) flush();
}

void Terminal::writeAsciiLine(std::string_view text) {
  // A line that would wrap, or one that does not start a row, as any text.
  if (text.size() >= static_cast<size_t>(kScreenColumns) || column() != 0) {
    writeAscii(text);
    write("\n");
    return;
  }
  pending_ += text;
  pending_ += "\r\n";
  if (heldCount_ == kScreenRows) {
    heldFirst_ = (heldFirst_ + 1) % kScreenRows;
    --heldCount_;
    ++heldSkipped_;
  }
  heldLines_[(heldFirst_ + heldCount_) % kScreenRows].assign(text);
  ++heldCount_;
  if (pending_.size() >= kSendAtOnce) flush();
}

void Terminal::settle() const {
  if (heldCount_ == 0) return;
  grid_.newLines(heldSkipped_);
  for (int k = 0; k < heldCount_; ++k) {
    grid_.putAscii(heldLines_[(heldFirst_ + k) % kScreenRows]);
    grid_.put(U'\n');
  }
  heldCount_ = 0;
  heldSkipped_ = 0;
}

void Terminal::write(std::string_view text) {
  settle();
  for (size_t at = 0; at < text.size();) {
    // A run of plain ASCII, the bulk of every screen, goes into the grid and
    // out to the device a row's part at a time.
    const std::string_view rest(text.data() + at, text.size() - at);
    if (const size_t run = printableAsciiLength(rest); run > 0) {
      putAscii(rest.substr(0, run));
      at += run;
      continue;
    }
    // Any other character one by one; malformed bytes as Latin-1 (see decodeUtf8).
    const Utf8Character next = utf8CharacterAt(text, at);
    if (next.length == 0) {
      put(static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      put(next.code);
      at += static_cast<size_t>(next.length);
    }
  }
  // A long screen (a projection of many rows) goes out as it is written, a
  // piece at a time, so it is never held whole.
  if (pending_.size() >= kSendAtOnce) flush();
}

void Terminal::sendCursor() { appendCursorPosition(pending_, grid_.row(), grid_.column()); }

void Terminal::clear() {
  settle();
  grid_.clear();
  pending_ += "\x1b[2J";
  sendCursor();
}

void Terminal::moveCursor(int row, int column) {
  settle();
  grid_.moveCursor(row, column);
  sendCursor();
}

void Terminal::enterGraphics() {
  if (graphics_) return;
  flush();
  device_.graphicsMode(true);
  graphics_ = true;
  graphicsDrawn_.clear();
  pending_ += kEnterGraphics;
}

void Terminal::drawGraphics(int row, int column, std::string_view text, int colour) {
  if (!graphics_) return;
  std::string bytes;
  appendCursorPosition(bytes, row, column);
  const bool coloured = colour >= 0 && colour < 8;
  if (coloured) bytes += "\x1b[3" + std::to_string(kTerminalColour[colour]) + "m";
  for (char32_t c : decodeUtf8(text)) {
    if (c >= 32 && c != 127) appendUtf8(bytes, c);
  }
  if (coloured) bytes += "\x1b[0m";
  graphicsDrawn_ += bytes;
  pending_ += bytes;
}

void Terminal::leaveGraphics() {
  if (!graphics_) return;
  pending_ += kLeaveGraphics;
  flush();
  graphics_ = false;
  graphicsDrawn_.clear();
  device_.graphicsMode(false);
  redraw();
}

void Terminal::flush() {
  if (pending_.empty()) return;
  device_.send(pending_);
  pending_.clear();
  if (device_.drawsCells()) {
    settle();
    device_.present(grid_);
  }
}

void Terminal::redraw() {
  settle();
  if (graphics_) {
    pending_ += kEnterGraphics;
    pending_ += graphicsDrawn_;
    flush();
    return;
  }
  pending_ += "\x1b[0m\x1b[2J";
  for (int r = 0; r < kScreenRows; ++r) {
    appendCursorPosition(pending_, r, 0);
    pending_ += grid_.rowText(r);
  }
  sendCursor();
  flush();
}

int Terminal::readKey() {
  flush();
  return keys_.readKey();
}

bool Terminal::keyWaiting(int milliseconds) {
  flush();
  return keys_.keyWaiting(milliseconds);
}

std::string Terminal::readLine() {
  settle();
  flush();
  if (keys_.interactive()) return editLine();
  std::string line = cleanLine(keys_.readScriptLine());
  write(line);
  put(U'\n');
  return line;
}

// The typed text starts where the cursor stood; it may wrap over several
// rows, and the rows move up when the screen scrolls while it is typed. A
// place in it is a cell offset from the start row's first column, laid out
// as the grid lays characters: a wide character takes two cells and never
// starts in the last column.
std::string Terminal::editLine() {
  const int startRow = grid_.row();
  const int startColumn = grid_.column();
  const long startScrolls = grid_.scrolls();
  std::u32string text;
  size_t index = 0;
  long drawnEnd = startColumn;  // the offset after the text as last drawn

  auto advance = [](long offset, char32_t c) {
    const int width = characterWidth(c);
    if (width == 2 && offset % kScreenColumns == kScreenColumns - 1) ++offset;
    return offset + width;
  };
  // Where the text before the position ends.
  auto offsetAfter = [&](size_t position) {
    long offset = startColumn;
    for (size_t k = 0; k < position; ++k) offset = advance(offset, text[k]);
    return offset;
  };
  // Where the character at the position is drawn (the end of the text when
  // the position is there).
  auto offsetOf = [&](size_t position) {
    const long offset = offsetAfter(position);
    if (position < text.size() && characterWidth(text[position]) == 2 && offset % kScreenColumns == kScreenColumns - 1)
      return offset + 1;
    return offset;
  };
  // The screen row of the offset; below 0 once it has scrolled off the top.
  auto rowOf = [&](long offset) { return startRow - (grid_.scrolls() - startScrolls) + offset / kScreenColumns; };
  auto placeAt = [&](long offset) {
    const long row = rowOf(offset);
    grid_.moveCursor(static_cast<int>(std::clamp(row, 0L, static_cast<long>(kScreenRows - 1))),
                     static_cast<int>(offset % kScreenColumns));
    sendCursor();
  };
  // Blanks are written cell by cell without moving on, so the last cell of
  // the screen never scrolls the text.
  auto blankCells = [&](long from, long to) {
    for (long offset = from; offset < to; ++offset) {
      if (rowOf(offset) < 0) continue;
      placeAt(offset);
      grid_.setCell(grid_.row(), grid_.column(), U' ');
      pending_ += ' ';
    }
  };
  // Writes the text from the position to its end (what has scrolled off the
  // top aside), blanks the cells it no longer covers, and puts the cursor
  // back at the index.
  auto redrawFrom = [&](size_t from) {
    while (from > 0 && from < text.size() && joinsPrevious(text[from])) --from;
    long offset = offsetAfter(from);
    while (from < text.size() && rowOf(offset) < 0) offset = advance(offset, text[from++]);
    while (from > 0 && from < text.size() && joinsPrevious(text[from])) ++from;
    placeAt(offset);
    for (size_t k = from; k < text.size(); ++k) put(text[k]);
    const long end = offsetAfter(text.size());
    blankCells(end, drawnEnd);
    drawnEnd = end;
    placeAt(offsetOf(index));
  };
  auto previousCharacter = [&](size_t position) {
    while (position > 0 && joinsPrevious(text[--position])) {}
    return position;
  };
  auto nextCharacter = [&](size_t position) {
    while (++position < text.size() && joinsPrevious(text[position])) {}
    return position;
  };

  for (;;) {
    flush();
    const int key = keys_.readKey();
    if (key == kKeyEnter || key == '\n') {
      placeAt(offsetOf(text.size()));
      put(U'\n');
      return encodeUtf8(text);
    }
    if (typesCharacter(key)) {
      const auto c = static_cast<char32_t>(key);
      text.insert(text.begin() + static_cast<long>(index), c);
      ++index;
      if (index == text.size()) {
        put(c);
        drawnEnd = advance(drawnEnd, c);
      } else {
        redrawFrom(index - 1);
      }
    } else if ((key == kKeyBackspace || key == kKeyRubout) && index > 0) {
      const size_t from = previousCharacter(index);
      text.erase(from, index - from);
      index = from;
      redrawFrom(index);
    } else if (key == kKeyDelete && index < text.size()) {
      text.erase(index, nextCharacter(index) - index);
      redrawFrom(index);
    } else if (key == kKeyLeft && index > 0) {
      placeAt(offsetOf(index = previousCharacter(index)));
    } else if (key == kKeyRight && index < text.size()) {
      placeAt(offsetOf(index = nextCharacter(index)));
    } else if (key == kKeyHome) {
      placeAt(offsetOf(index = 0));
    } else if (key == kKeyEnd) {
      placeAt(offsetOf(index = text.size()));
    } else if (key == 21 && !text.empty()) {  // Ctrl-U: the whole line away
      text.clear();
      index = 0;
      redrawFrom(0);
    }
  }
}

}  // namespace platform
