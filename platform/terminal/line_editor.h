#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Whether a key types a character into a line: not a control character (C0,
// Delete, C1), not a surrogate, not an editing or function key. A line that
// comes whole (from a script or a session file) keeps only these too.
bool typesCharacter(int key);

// A line as it is typed: its characters, the cursor among them, and where
// each is shown. Keys go in; what comes back says what of the line must be
// shown again. Nothing here draws: the terminal does, from what it is told.
//
// The line starts at a column of the screen and may wrap over several rows.
// A place in it is a cell offset from the first column of its first row,
// laid out as the screen grid lays characters: a wide character takes two
// cells and never starts in the last column, a combining mark takes none
// and belongs to the character before it (the editing keys step over a
// character and its marks as one).
//
// The keys: a key that types a character inserts it at the cursor;
// Backspace (or Rubout) and Delete take away the character before or at the
// cursor; Left, Right, Home and End move the cursor; Ctrl-U takes away the
// whole line; Enter ends it. Every other key does nothing.
class LineEditor {
 public:
  explicit LineEditor(int startColumn) : startColumn_(startColumn), end_(startColumn) {}

  struct Change {
    enum class Kind {
      kNothing,   // nothing to show
      kAppended,  // the last character is new: show it where the cursor was
      kRedrawn,   // show the line again from a character, and blank cells
      kMoved,     // only the cursor moved
      kEnded,     // Enter: the line is done
    };
    Kind kind = Kind::kNothing;
    // kRedrawn: the first character to show again (the start of a
    // character, its marks with it), and the cells from blankFrom up to
    // blankTo that the line no longer covers.
    size_t from = 0;
    long blankFrom = 0;
    long blankTo = 0;
  };
  Change press(int key);

  const std::u32string& text() const { return text_; }
  // The line as UTF-8.
  std::string line() const;
  // The cursor: the index of the character it is at.
  size_t cursor() const { return cursor_; }

  // Where the text before the position ends.
  long offsetAfter(size_t position) const;
  // Where the character at the position is shown (past the end of the text
  // when the position is there).
  long offsetOf(size_t position) const;
  long cursorOffset() const { return offsetOf(cursor_); }
  long endOffset() const { return end_; }
  // The offset after a character that starts at the offset.
  static long advance(long offset, char32_t character);
  // True for a combining mark, which belongs to the character before it.
  static bool joinsPrevious(char32_t character);

 private:
  size_t previousCharacter(size_t position) const;
  size_t nextCharacter(size_t position) const;
  // The line is shown again from the position, once it has changed; the
  // end it had before the change is where the blank cells stop.
  Change redrawn(size_t from);

  int startColumn_;
  long end_;  // the offset after the whole text
  std::u32string text_;
  size_t cursor_ = 0;
};

}  // namespace platform
