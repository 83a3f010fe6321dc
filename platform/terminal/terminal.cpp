#include "platform/terminal/terminal.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/terminal/line_editor.h"
#include "platform/terminal/plain_screen.h"
#include "platform/terminal/vt_writer.h"

namespace platform {

namespace {

using vt::appendCursorPosition;

// Gathered output beyond this is sent without waiting for the next input.
// Small pieces keep a long table flowing: a pseudo-terminal takes a piece
// while the next one is made, where one of 64 KiB made the program wait for
// the reader and then the reader for the program (a whole session took the
// time of both, twice that of cat). A piece of 4 KiB, what Linux's line
// discipline holds for its reader at a time, did better than 8 KiB for a
// long history piped in (1.0 x cat against 1.2 to 1.4 x, read by the
// bench) and as well for the long tables; 2 KiB made TARVO's table slower.
// Still larger than a screen of 25 full rows of ASCII, which goes out
// whole before the wait for input.
constexpr size_t kSendAtOnce = 4 * 1024;
// kCells: the device draws the whole model at each flush, so a long table
// is drawn after this much change (the measure above is a pseudo-terminal's).
constexpr size_t kChangesAtOnce = 8 * 1024;

// The text of a piped line or a saved answer as the programs take it: the
// characters the line editor would have taken had it been typed, so that
// no control character (a form feed, the ESC of a screen command, a tab)
// reaches a screen, a report or a file; every byte that is not part of a
// UTF-8 character shown and kept as U+FFFD. (A line of printable ASCII
// characters alone, the most of them, is taken as it is; see Terminal::echo.)
std::string cleanLine(std::string_view line) {
  std::u32string text = decodeTypedText(line);
  std::erase_if(text, [](char32_t c) { return !typesCharacter(static_cast<int>(c)); });
  return encodeUtf8(text);
}

}  // namespace

Terminal::Terminal(KeySource& keys, ScreenDevice& device)
    : keys_(keys), device_(device), rendering_(device.rendering()), vt_(rendering_ == Rendering::kVt),
      cells_(rendering_ == Rendering::kCells) {
  if (rendering_ == Rendering::kPlain) {
    plain_ = std::make_unique<PlainScreen>(pending_);
    grid_.watchScrolls(plain_.get());
  }
}

Terminal::~Terminal() { grid_.watchScrolls(nullptr); }

bool Terminal::due() const { return cells_ ? changes_ >= kChangesAtOnce : pending_.size() >= kSendAtOnce; }

void Terminal::put(char32_t character) {
  changed(1);
  if (character == U'\n') {
    grid_.put(character);
    if (vt_) pending_ += "\r\n";
  } else if (character == U'\r') {
    grid_.put(character);
    if (vt_) pending_ += '\r';
  } else if (characterWidth(character) == 0) {
    // A control character shows nothing. A combining mark joins the cell
    // before it, which is sent again whole, mark and all, wherever the
    // cursor has gone since.
    grid_.put(character);
    if (!vt_ || grid_.lastRow() < 0 || grid_.mark(grid_.lastRow(), grid_.lastColumn()) != character) return;
    appendCursorPosition(pending_, grid_.lastRow(), grid_.lastColumn());
    appendUtf8(pending_, grid_.cell(grid_.lastRow(), grid_.lastColumn()));
    appendUtf8(pending_, character);
    sendCursor();
  } else if (!vt_) {
    grid_.put(character);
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
    changed(written);
    if (vt_) {
      pending_.append(text.data(), written);
      // The device does not wrap by itself; the grid has gone to the next line.
      if (grid_.column() == 0) pending_ += "\r\n";
    }
    text.remove_prefix(written);
  }
}

void Terminal::writeAscii(std::string_view text) {
  if (!hold(text, false)) {
    settle();
    putAscii(text);
  }
  if (due()) flush();
}

void Terminal::writeAsciiLine(std::string_view text) {
  // A line that would wrap, or one that does not start a row, as any text;
  // so is every line of the plain lines, which write each row that scrolls.
  if (!hold(text, true)) {
    writeAscii(text);
    write("\n");
    return;
  }
  if (due()) flush();
}

bool Terminal::hold(std::string_view text, bool endsRow) {
  // The plain lines write each row as it scrolls, so they hold none.
  if (plain_) return false;
  const bool extending = heldCount_ > 0 && heldOpen_;
  if (!extending && column() != 0) return false;
  // Short of the last column: a row filled to it goes on to the next
  // one by itself, which the held lines do not keep.
  if ((extending ? lastHeld().size() : 0) + text.size() >= static_cast<size_t>(kScreenColumns)) return false;
  if (text.empty() && !endsRow) return true;
  if (vt_) {
    pending_ += text;
    if (endsRow) {
      // Two characters, not a copy of two bytes: this is made once a row.
      pending_ += '\r';
      pending_ += '\n';
    }
  }
  changed(text.size() + (endsRow ? 1 : 0));
  if (extending) {
    heldLines_[(heldFirst_ + heldCount_ - 1) % kScreenRows].append(text);
  } else {
    // Only the last held row can be open, so the one that leaves is ended.
    if (heldCount_ == kScreenRows) {
      heldFirst_ = (heldFirst_ + 1) % kScreenRows;
      --heldCount_;
      ++heldSkipped_;
    }
    // Emptied and appended to rather than assigned, which would allow for
    // a text that lies in the string itself (a slower copy, made each row).
    std::string& row = heldLines_[(heldFirst_ + heldCount_) % kScreenRows];
    row.clear();
    row.append(text);
    ++heldCount_;
  }
  heldOpen_ = !endsRow;
  return true;
}

void Terminal::settle() const {
  if (heldCount_ == 0) return;
  grid_.newLines(heldSkipped_);
  for (int k = 0; k < heldCount_; ++k) {
    grid_.putAscii(heldLines_[(heldFirst_ + k) % kScreenRows]);
    if (k + 1 < heldCount_ || !heldOpen_) grid_.put(U'\n');
  }
  heldCount_ = 0;
  heldSkipped_ = 0;
  heldOpen_ = false;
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
  if (due()) flush();
}

void Terminal::sendCursor() {
  changed(1);
  if (vt_) appendCursorPosition(pending_, grid_.row(), grid_.column());
}

void Terminal::clear() {
  settle();
  ++clears_;
  if (plain_) plain_->cleared(grid_);
  grid_.clear();
  if (vt_) pending_ += vt::kClearScreen;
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
  graphicsScreen_.clear();
  graphicsDrawn_.clear();
  changed(1);
  if (vt_) pending_ += vt::kEnterGraphics;
}

void Terminal::drawGraphics(int row, int column, std::string_view text, int colour) {
  if (!graphics_) return;
  graphicsScreen_.draw(row, column, text, colour);
  changed(text.size());
  if (!vt_) return;
  std::string bytes;
  appendCursorPosition(bytes, row, column);
  const bool coloured = colour >= 0 && colour < 8;
  if (coloured) vt::appendColour(bytes, colour);
  for (char32_t c : decodeUtf8(text)) {
    if (c >= 32 && c != 127) appendUtf8(bytes, c);
  }
  if (coloured) bytes += vt::kColourOff;
  graphicsDrawn_ += bytes;
  pending_ += bytes;
}

void Terminal::leaveGraphics() {
  if (!graphics_) return;
  if (vt_) pending_ += vt::kLeaveGraphics;
  flush();
  graphics_ = false;
  graphicsScreen_.clear();
  graphicsDrawn_.clear();
  device_.graphicsMode(false);
  redraw();
}

void Terminal::flush() {
  if (pending_.empty() && changes_ == 0) return;
  changes_ = 0;
  if (cells_) {
    settle();
    device_.present(grid_, graphics_ ? &graphicsScreen_ : nullptr);
    return;
  }
  // Taken out before it is sent: a device that ends the program from its
  // send (an ending signal taken there) flushes again, and must not find
  // these bytes still waiting.
  std::string out;
  out.swap(pending_);
  device_.send(out);
  if (pending_.empty() && pending_.capacity() < out.capacity()) {
    out.clear();
    pending_.swap(out);  // the buffer kept for the next output
  }
}

void Terminal::finish() {
  settle();
  if (plain_) plain_->finish(grid_);
  flush();
}

void Terminal::waiting() {
  if (plain_) plain_->waiting(grid_);
}

void Terminal::redraw() {
  settle();
  // The plain lines have nothing to draw again: what they wrote stays written.
  if (plain_) return;
  if (cells_) {
    changed(1);
    flush();
    return;
  }
  if (graphics_) {
    pending_ += vt::kEnterGraphics;
    pending_ += graphicsDrawn_;
  } else {
    vt::appendRepaint(pending_, grid_);
  }
  flush();
}

void Terminal::sendBeforeWait(bool answered) {
  if ((answered || keys_.inputWaiting()) && !due()) return;
  flush();
}

bool Terminal::endedHere() {
  inputEnded_ = inputEnded_ || keys_.exhausted();
  return inputEnded_;
}

int Terminal::readKey(const Wait& wait) {
  if (inputEnded_) return 0;
  if (hook_) {
    settle();
    const std::optional<int> given = hook_->keyInstead(*this, wait);
    waiting();
    sendBeforeWait(given.has_value());
    if (given) return *given;
    if (endedHere()) return 0;
    const int key = keys_.readKey();
    hook_->keyTaken(wait, key);
    return key;
  }
  settle();
  waiting();
  sendBeforeWait(false);
  if (endedHere()) return 0;
  return keys_.readKey();
}

bool Terminal::keyWaiting(int milliseconds) {
  flush();
  // A saved answer is there at once: the pause does not wait for it.
  if (hook_ && hook_->answersWaiting()) return true;
  return keys_.keyWaiting(milliseconds);
}

void Terminal::refused(const Wait& wait, std::string_view reason) {
  // Nothing was taken after the input ended: there is nothing to refuse.
  if (hook_ && !inputEnded_) hook_->refusedBecause(wait, reason);
}

void Terminal::passOver(const Wait& wait) {
  if (hook_) hook_->passedOver(wait);
}

void Terminal::sessionEnded() {
  if (hook_) hook_->sessionEnded();
}

void Terminal::echo(std::string& line) {
  if (printableAsciiLength(line) != line.size()) {
    line = cleanLine(line);
  } else if (hold(line, true)) {  // most often after a prompt that is held too
    if (due()) flush();
    return;
  }
  write(line);
  put(U'\n');
}

// The held lines stay held while a script's line or a given answer is read
// (whatever looks at the screen meanwhile, the hook included, brings the
// grid up to date by itself): the echo goes on the prompt's held row. The
// line is made once and handed on, not copied (one line of each month of
// a long history).
std::string Terminal::readLine(const Wait& wait) {
  if (inputEnded_) return {};
  if (hook_) {
    if (std::optional<std::string> given = hook_->lineInstead(*this, wait)) {
      // Shown as a piped line is, after the screen it answers.
      waiting();
      sendBeforeWait(true);
      echo(*given);
      return std::move(*given);
    }
  }
  waiting();
  sendBeforeWait(false);
  if (endedHere()) return {};
  const bool typed = keys_.interactive();
  if (typed) settle();
  std::string line = typed ? editLine() : keys_.readScriptLine();
  if (!typed) echo(line);
  if (hook_) hook_->lineTaken(wait, line);
  return line;
}

// The typed text starts where the cursor stood; it may wrap over several
// rows, and the rows move up when the screen scrolls while it is typed. The
// editor says what changed; this shows it, the grid and the device alike.
std::string Terminal::editLine() {
  const int startRow = grid_.row();
  const long startScrolls = grid_.scrolls();
  LineEditor editor(grid_.column());

  // The screen row of the offset; below 0 once it has scrolled off the top.
  auto rowOf = [&](long offset) { return startRow - (grid_.scrolls() - startScrolls) + offset / kScreenColumns; };
  auto placeAt = [&](long offset) {
    const long row = rowOf(offset);
    grid_.moveCursor(static_cast<int>(std::clamp(row, 0L, static_cast<long>(kScreenRows - 1))),
                     static_cast<int>(offset % kScreenColumns));
    sendCursor();
  };
  // Writes the text from the character to its end (what has scrolled off
  // the top aside), blanks the cells it no longer covers (cell by cell
  // without moving on, so the last cell of the screen never scrolls the
  // text), and puts the cursor back.
  auto showFrom = [&](const LineEditor::Change& change) {
    const std::u32string& text = editor.text();
    size_t from = change.from;
    long offset = editor.offsetAfter(from);
    while (from < text.size() && rowOf(offset) < 0) offset = LineEditor::advance(offset, text[from++]);
    while (from > 0 && from < text.size() && LineEditor::joinsPrevious(text[from])) ++from;
    placeAt(offset);
    for (size_t k = from; k < text.size(); ++k) put(text[k]);
    for (long blank = change.blankFrom; blank < change.blankTo; ++blank) {
      if (rowOf(blank) < 0) continue;
      placeAt(blank);
      grid_.setCell(grid_.row(), grid_.column(), U' ');
      if (vt_) pending_ += ' ';
    }
    placeAt(editor.cursorOffset());
  };

  for (;;) {
    flush();
    const LineEditor::Change change = editor.press(keys_.readKey());
    switch (change.kind) {
      case LineEditor::Change::Kind::kEnded:
        placeAt(editor.endOffset());
        put(U'\n');
        return editor.line();
      case LineEditor::Change::Kind::kAppended: put(editor.text().back()); break;
      case LineEditor::Change::Kind::kRedrawn: showFrom(change); break;
      case LineEditor::Change::Kind::kMoved: placeAt(editor.cursorOffset()); break;
      case LineEditor::Change::Kind::kNothing: break;
    }
  }
}

}  // namespace platform
