/*
 * Applies one key at a time to a list of characters and keeps the end offset in step with the
 * text. press() changes the text and cursor first; redrawn() then measures the new text while end_
 * still holds the end from before the edit, and hands both ends to the caller. Typing at the end
 * of the line skips that measuring and moves end_ on by one character.
 */
#include "platform/terminal/line_editor.h"

#include "platform/base/display_width.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/screen_grid.h"
#include "platform/base/utf8.h"

namespace platform {

namespace {

constexpr int kCtrlU = 21;

bool isControl(int key) { return key < 32 || (key >= kKeyRubout && key < 0xA0); }

}  // namespace

bool typesCharacter(int key) { return key >= 0 && key < kKeyUp && !isControl(key) && (key < 0xD800 || key > 0xDFFF); }

bool LineEditor::joinsPrevious(char32_t character) { return characterWidth(character) == 0; }

long LineEditor::advance(long offset, char32_t character) {
  const int width = characterWidth(character);
  // A wide character at offset 79 skips the last column, starts at 80 and ends at 82.
  if (width == 2 && offset % kScreenColumns == kScreenColumns - 1) ++offset;
  return offset + width;
}

long LineEditor::offsetAfter(size_t position) const {
  long offset = startColumn_;
  for (size_t k = 0; k < position; ++k) offset = advance(offset, text_[k]);
  return offset;
}

// Differs from offsetAfter only for a wide character that would start in the last column: with 79
// cells before it, it is shown at 80.
long LineEditor::offsetOf(size_t position) const {
  const long offset = offsetAfter(position);
  if (position < text_.size() && characterWidth(text_[position]) == 2 && offset % kScreenColumns == kScreenColumns - 1)
    return offset + 1;
  return offset;
}

std::string LineEditor::line() const { return encodeUtf8(text_); }

size_t LineEditor::previousCharacter(size_t position) const {
  while (position > 0 && joinsPrevious(text_[--position])) {}
  return position;
}

size_t LineEditor::nextCharacter(size_t position) const {
  // Callers make sure the position is below the size; at the end of the text this would return one
  // past it.
  while (++position < text_.size() && joinsPrevious(text_[position])) {}
  return position;
}

LineEditor::Change LineEditor::redrawn(size_t from) {
  while (from > 0 && from < text_.size() && joinsPrevious(text_[from])) --from;
  const long endBefore = end_;
  // Backspace after abc, started at column 0, gives ends 2 and 3, so cell 2 is blanked; after an
  // insertion the range is empty.
  end_ = offsetAfter(text_.size());
  return {Change::Kind::kRedrawn, from, end_, endBefore};
}

LineEditor::Change LineEditor::press(int key) {
  using Kind = Change::Kind;
  if (key == kKeyEnter || key == '\n') return {Kind::kEnded};
  if (typesCharacter(key)) {
    text_.insert(text_.begin() + static_cast<long>(cursor_), static_cast<char32_t>(key));
    ++cursor_;
    if (cursor_ == text_.size()) {
      end_ = advance(end_, text_.back());
      return {Kind::kAppended};
    }
    return redrawn(cursor_ - 1);
  }
  if ((key == kKeyBackspace || key == kKeyRubout) && cursor_ > 0) {
    const size_t from = previousCharacter(cursor_);
    text_.erase(from, cursor_ - from);
    cursor_ = from;
    return redrawn(cursor_);
  }
  if (key == kKeyDelete && cursor_ < text_.size()) {
    text_.erase(cursor_, nextCharacter(cursor_) - cursor_);
    return redrawn(cursor_);
  }
  if (key == kKeyLeft && cursor_ > 0) {
    cursor_ = previousCharacter(cursor_);
    return {Kind::kMoved};
  }
  if (key == kKeyRight && cursor_ < text_.size()) {
    cursor_ = nextCharacter(cursor_);
    return {Kind::kMoved};
  }
  if (key == kKeyHome || key == kKeyEnd) {
    cursor_ = key == kKeyHome ? 0 : text_.size();
    return {Kind::kMoved};
  }
  if (key == kCtrlU && !text_.empty()) {
    text_.clear();
    cursor_ = 0;
    return redrawn(0);
  }
  // Editing keys with nothing to act on, such as Left at the start, end here too.
  return {};
}

}  // namespace platform
