#include "platform/terminal.h"

#include <cstdio>

namespace platform {

namespace {

void appendCursorPosition(std::string& out, int row, int column) {
  char sequence[32];
  std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
  out += sequence;
}

// Gathered output beyond this is sent without waiting for the next input.
constexpr size_t kSendAtOnce = 64 * 1024;

bool typesCharacter(int key) { return key >= 32 && key != kKeyRubout && key < kKeyUp; }

}  // namespace

Terminal::Terminal(KeySource& keys, ScreenDevice& device) : keys_(keys), device_(device) {}

void Terminal::put(char32_t character) {
  if (character == U'\n') {
    grid_.put(character);
    pending_ += "\r\n";
  } else if (character == U'\r') {
    grid_.put(character);
    pending_ += '\r';
  } else if (character >= 32 && character != 127) {
    appendUtf8(pending_, character);
    grid_.put(character);
    // The device does not wrap by itself; the grid has gone to the next line.
    if (grid_.column() == 0) pending_ += "\r\n";
  }
}

void Terminal::write(std::string_view text) {
  for (char32_t c : decodeUtf8(text)) put(c);
  // A long screen (a projection of many rows) goes out as it is written, in
  // large pieces, so it is never held whole.
  if (pending_.size() >= kSendAtOnce) flush();
}

void Terminal::sendCursor() { appendCursorPosition(pending_, grid_.row(), grid_.column()); }

void Terminal::clear() {
  grid_.clear();
  pending_ += "\x1b[2J";
  sendCursor();
}

void Terminal::moveCursor(int row, int column) {
  grid_.moveCursor(row, column);
  sendCursor();
}

void Terminal::flush() {
  if (pending_.empty()) return;
  device_.send(pending_);
  pending_.clear();
}

void Terminal::redraw() {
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
  flush();
  if (keys_.interactive()) return editLine();
  std::string line = keys_.readScriptLine();
  write(line);
  put(U'\n');
  return line;
}

// The typed text starts where the cursor stood; it may wrap over several
// rows, and the rows move up when the screen scrolls while it is typed.
std::string Terminal::editLine() {
  const int startRow = grid_.row();
  const int startColumn = grid_.column();
  const long startScrolls = grid_.scrolls();
  std::u32string text;
  size_t index = 0;

  auto placeAt = [&](size_t position) {
    const long linear = startColumn + static_cast<long>(position);
    const long row = startRow - (grid_.scrolls() - startScrolls) + linear / kScreenColumns;
    grid_.moveCursor(static_cast<int>(row < 0 ? 0 : row), static_cast<int>(linear % kScreenColumns));
    sendCursor();
  };
  // A blank written over one cell of the text without moving on, so the
  // last cell of the screen never scrolls it.
  auto blankAt = [&](size_t position) {
    placeAt(position);
    grid_.setCell(grid_.row(), grid_.column(), U' ');
    pending_ += ' ';
  };
  // Writes the text from `from` to its end, blanks the cell after it when
  // the text got shorter, and puts the cursor back at `index`.
  auto redrawFrom = [&](size_t from, bool blankAfter) {
    placeAt(from);
    for (size_t k = from; k < text.size(); ++k) put(text[k]);
    if (blankAfter) blankAt(text.size());
    placeAt(index);
  };

  for (;;) {
    flush();
    const int key = keys_.readKey();
    if (key == kKeyEnter || key == '\n') {
      placeAt(text.size());
      put(U'\n');
      return encodeUtf8(text);
    }
    if (typesCharacter(key)) {
      text.insert(text.begin() + index, static_cast<char32_t>(key));
      ++index;
      if (index == text.size()) {
        put(static_cast<char32_t>(key));
      } else {
        redrawFrom(index - 1, false);
      }
    } else if ((key == kKeyBackspace || key == kKeyRubout) && index > 0) {
      text.erase(--index, 1);
      redrawFrom(index, true);
    } else if (key == kKeyDelete && index < text.size()) {
      text.erase(index, 1);
      redrawFrom(index, true);
    } else if (key == kKeyLeft && index > 0) {
      placeAt(--index);
    } else if (key == kKeyRight && index < text.size()) {
      placeAt(++index);
    } else if (key == kKeyHome) {
      placeAt(index = 0);
    } else if (key == kKeyEnd) {
      placeAt(index = text.size());
    } else if (key == 21 && !text.empty()) {  // Ctrl-U: the whole line away
      for (size_t k = 0; k < text.size(); ++k) blankAt(k);
      text.clear();
      placeAt(index = 0);
    }
  }
}

}  // namespace platform
