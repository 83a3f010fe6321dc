#include "oil/print_stream.h"

#include <algorithm>

#include "oil/number_text.h"

namespace belko {

namespace {

// At most a line of blanks.
std::string_view blanks(int count) {
  static constexpr std::string_view kLine =
      "                                                                                ";
  static_assert(kLine.size() == PrintStream::kLineWidth);
  return kLine.substr(0, static_cast<size_t>(count));
}

}  // namespace

PrintStream::PrintStream(platform::Terminal& screen) : screen_(&screen) {}

PrintStream::PrintStream(platform::PrintJob& job) : job_(&job) {}

PrintStream::PrintStream() = default;

void PrintStream::gather(std::string_view bytes) {
  bytes_ += bytes;
  if (job_ && bytes_.size() >= kPrinterChunk) sendGathered();
}

void PrintStream::sendGathered() {
  if (!job_ || bytes_.empty()) return;
  job_->write(bytes_);
  bytes_.clear();
}

// The screen wraps a full line by itself; the printer is sent its line end
// when the next character comes.
void PrintStream::put(std::string_view text) { put(text, platform::printableAsciiLength(text) == text.size()); }

void PrintStream::put(std::string_view text, bool plainAscii) {
  if (screen_ && plainAscii) {
    // As it is: a full line has gone on to the next one by itself. The
    // pieces of a line go to the screen together, at its end.
    if (!text.empty()) {
      if (column_ == kLineWidth) column_ = 0;
      column_ += static_cast<int>(text.size());
      while (column_ > kLineWidth) column_ -= kLineWidth;
      line_ += text;
    }
    return;
  }
  putCounted(text);
}

void PrintStream::putCounted(std::string_view text) {
  sendLine();
  out_.clear();
  for (size_t at = 0; at < text.size();) {
    // Plain ASCII a line's part at a time: one column a byte.
    if (const size_t run = platform::printableAsciiLength(text.substr(at)); run > 0) {
      for (size_t done = 0; done < run;) {
        if (column_ == kLineWidth) {
          if (!screen_) out_ += "\r\n";
          column_ = 0;
        }
        const size_t piece = std::min(run - done, static_cast<size_t>(kLineWidth - column_));
        out_.append(text, at + done, piece);
        column_ += static_cast<int>(piece);
        done += piece;
      }
      at += run;
      continue;
    }
    // Any other character; malformed bytes as Latin-1 (see platform::decodeUtf8).
    const platform::Utf8Character next = platform::utf8CharacterAt(text, at);
    const char32_t c = next.length == 0 ? static_cast<unsigned char>(text[at]) : next.code;
    at += next.length == 0 ? 1 : static_cast<size_t>(next.length);
    // Columns as the terminal counts them: a wide character takes two, a
    // control code or a combining mark none.
    const int width = platform::characterWidth(c);
    if (width > 0) {
      if (column_ + width > kLineWidth) {
        if (!screen_) out_ += "\r\n";
        column_ = 0;
      }
      column_ += width;
    }
    platform::appendUtf8(out_, c);
  }
  if (screen_) {
    screen_->write(out_);  // which sends a long table on as it comes
  } else {
    gather(out_);
  }
}

void PrintStream::writeText(std::string_view text) {
  writeText(text, platform::printableAsciiLength(text) == text.size());
}

void PrintStream::writeText(std::string_view text, bool plainAscii) {
  // Control codes (escape, form feed) are sent but take no column.
  const int length = plainAscii ? static_cast<int>(text.size()) : platform::displayWidth(text);
  if (column_ > 0 && column_ + length > kLineWidth) endLine();
  put(text, plainAscii);
}

void PrintStream::nextZone() {
  const int target = column_ + kZoneWidth - column_ % kZoneWidth;
  if (target + kZoneWidth > kLineWidth) {
    endLine();
    return;
  }
  put(blanks(target - column_), true);
}

void PrintStream::tabTo(int column) {
  const int target = column < 1 ? 0 : (column > kLineWidth ? kLineWidth : column) - 1;
  if (column_ > target) endLine();
  put(blanks(target - column_), true);
}

// Numbers are written in plain ASCII.
void PrintStream::writeNumber(float value) {
  NumberChars room;
  writeText(numberTextIn(room, value), true);
}

void PrintStream::writeUsing(std::string_view picture, float value) { writeText(pictureText(picture, value), true); }

void PrintStream::sendLine() {
  if (line_.empty()) return;
  screen_->writeAscii(line_);
  line_.clear();
}

void PrintStream::endLine() {
  // A full line has already gone on to the next one on the screen.
  if (screen_) {
    if (column_ < kLineWidth) {
      screen_->writeAsciiLine(line_);
      line_.clear();
    } else {
      sendLine();
    }
  } else {
    gather("\r\n");
  }
  column_ = 0;
}

void PrintStream::emptyLine() {
  if (column_ > 0) endLine();
  endLine();
}

void PrintStream::emptyLines(int count) {
  for (int line = 0; line < count; ++line) emptyLine();
}

void PrintStream::writeLine(std::string_view text) {
  writeText(text);
  endLine();
}

platform::Status PrintStream::deliver(platform::Printer& printer) {
  const platform::Status outcome = printer.print(bytes_);
  bytes_.clear();
  column_ = 0;
  return outcome;
}

}  // namespace belko
