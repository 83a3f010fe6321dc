#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Looks through a program's output, as it is sent, for the words that
// formatted output writes for a number without a value: "inf", "infinity"
// and "nan", in any case, not part of a longer word. Control sequences
// (ESC [ ... final, ESC and one character) separate words, so a word right
// after a cursor move is still seen.
//
// The user's own typing comes back on the screen as echo: a word whose
// letters were all typed within one line does not count, however that line
// was edited.

namespace testing_support {

class UndefinedNumberScan {
 public:
  explicit UndefinedNumberScan(const std::vector<std::string>& typedLines = {}) {
    for (const std::string& line : typedLines) {
      LetterCounts counts{};
      for (char c : line)
        if (isLetter(c)) ++counts[lower(c) - 'a'];
      typed_.push_back(counts);
    }
  }

  void feed(std::string_view bytes) {
    for (char c : bytes) take(c);
  }
  // The end of the output ends its last word.
  void finish() { endWord(); }

  // The first word found, with the output up to it; empty when none.
  const std::string& found() const { return found_; }

 private:
  using LetterCounts = std::array<int, 26>;
  static constexpr size_t kContext = 48;  // bytes of output shown before a word found
  enum class State { Text, Escape, Sequence };

  static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  void take(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (state_ == State::Escape) {
      state_ = c == '[' ? State::Sequence : State::Text;
      return;
    }
    if (state_ == State::Sequence) {
      if (byte >= 0x40 && byte <= 0x7E) state_ = State::Text;
      return;
    }
    if (byte == 0x1b) {
      endWord();
      state_ = State::Escape;
      return;
    }
    context_ += c;
    if (context_.size() > 2 * kContext) context_.erase(0, context_.size() - kContext);
    if (isLetter(c)) {
      if (word_.size() <= 8) word_ += lower(c);
    } else {
      endWord();
    }
  }

  void endWord() {
    if ((word_ == "inf" || word_ == "infinity" || word_ == "nan") && !typed(word_) && found_.empty())
      found_ = "\"" + word_ + "\" in: " + context_.substr(context_.size() > kContext ? context_.size() - kContext : 0);
    word_.clear();
  }

  bool typed(const std::string& word) const {
    LetterCounts need{};
    for (char c : word) ++need[c - 'a'];
    for (const LetterCounts& line : typed_) {
      bool all = true;
      for (size_t k = 0; k < need.size(); ++k) all = all && line[k] >= need[k];
      if (all) return true;
    }
    return false;
  }

  std::vector<LetterCounts> typed_;
  State state_ = State::Text;
  std::string word_;
  std::string context_;
  std::string found_;
};

}  // namespace testing_support
