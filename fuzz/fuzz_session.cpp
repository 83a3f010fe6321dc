/*
 * Runs a whole dialogue from one block of bytes and aborts the process as soon as its output
 * breaks a rule. The bytes become a queue of keys, the terminal draws from that queue, and what it
 * sends passes through a watching screen that scans, measures and counts it. Keys and screen are
 * tied by the number of keys taken: when it changes, the screen starts a new byte count. Two
 * exceptions end a run early without failing it, one when the keys run out and one when a long
 * table proves to move on. The printed jobs are checked only after the dialogue has ended.
 */
#include "fuzz/fuzz_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "platform/base/display_width.h"
#include "platform/terminal/screen_grid.h"

namespace fuzzing {

namespace {

// The position is the key's code: byte 0x80 gives the first entry and 0x8F the last of the 16.
// Reordering or inserting entries changes what existing corpus inputs do.
constexpr int kSpecialKeys[] = {
    platform::kKeyUp,     platform::kKeyDown,     platform::kKeyRight,  platform::kKeyLeft, platform::kKeyHome,
    platform::kKeyEnd,    platform::kKeyInsert,   platform::kKeyDelete, platform::kKeyPageUp,
    platform::kKeyPageDown, platform::kKeyF1,     platform::kKeyF2,     platform::kKeyF5,   platform::kKeyF10,
    platform::kKeyF12,    platform::kKeyOther,
};
constexpr char32_t kWideAndAccented[] = {U'é', U'º', U'ñ', U'日', U'本', U'語'};

int keyOfByte(uint8_t byte) {
  if (byte == '\n' || byte == '\r') return platform::kKeyEnter;
  if (byte < 0x80) return byte;
  const size_t special = byte - 0x80u;
  if (special < std::size(kSpecialKeys)) return kSpecialKeys[special];
  // Bytes from 0x90 on wrap around the six characters: 0x90 is 144, 144 % 6 is 0, so "é"; 0x93
  // gives 3, so "日".
  return static_cast<int>(kWideAndAccented[byte % std::size(kWideAndAccented)]);
}

// Thrown to end a run whose table has shown that it moves on.
struct LongTableEnded {};

}  // namespace

Progress progressOf(std::string_view piece) {
  if (piece.find("\x1b[2J") != std::string_view::npos) return Progress::Redrawn;
  std::unordered_set<std::string_view> distinct;
  size_t lines = 0;
  for (size_t at = 0, end; (end = piece.find('\n', at)) != std::string_view::npos; at = end + 1) {
    if (lines > 0) distinct.insert(piece.substr(at, end - at));  // the first may be a part
    ++lines;
  }
  if (lines < 16) return Progress::Redrawn;
  // The skipped first line is left out of the total too: of 101 line ends, 50 distinct lines make
  // it Moving and 49 Repeating.
  return distinct.size() * 2 >= lines - 1 ? Progress::Moving : Progress::Repeating;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n*** %s: %s\n", what, detail.c_str());
  std::abort();
}

FuzzKeys::FuzzKeys(const uint8_t* data, size_t size) : interactive_(size == 0 || data[0] % 2 == 0) {
  std::string line;
  for (size_t k = 1; k < size; ++k) {
    const uint8_t byte = data[k];
    keys_.push_back(interactive_ ? keyOfByte(byte) : (byte == '\n' ? platform::kKeyEnter : byte));
    if (byte == '\n' || (interactive_ && byte == '\r')) {
      lines_.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(byte);
    }
  }
  // The last line is kept even without its line end, since its keys may be echoed as well.
  lines_.push_back(line);
}

int FuzzKeys::readKey() {
  // This exception unwinds through the dialogue to runDialogue, which takes it as the normal end
  // of a run.
  if (next_ == keys_.size()) throw testing_support::InputEnded{};
  if (beforeKey_) beforeKey_();
  polls_ = 0;
  return keys_[next_++];
}

bool FuzzKeys::keyWaiting(int) {
  // The count goes back to 0 with each key or line taken, so 1000 looks in a row pass and the next
  // one fails. This also stops a program that only polls after the keys have run out.
  if (++polls_ > kMaxPollsPerKey) fail("no end", "the program looks for a key again and again without reading one");
  return next_ < keys_.size();
}

// As from a pipe: the bytes up to the next "\n", a "\r" before it dropped.
std::string FuzzKeys::readScriptLine() {
  if (next_ == keys_.size()) throw testing_support::InputEnded{};
  if (beforeKey_) beforeKey_();
  polls_ = 0;
  std::string line;
  while (next_ < keys_.size()) {
    const int key = keys_[next_++];
    if (key == platform::kKeyEnter) break;
    line += static_cast<char>(key);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Not owned: the set must outlive every run made while it is registered, and it gathers rows
// across runs.
static std::unordered_set<std::string>* recordedRows = nullptr;

void recordScreenRows(std::unordered_set<std::string>* rows) { recordedRows = rows; }

void WatchedScreen::checkGrid() {
  if (terminal_ == nullptr) return;
  const platform::ScreenGrid& grid = terminal_->screen();
  for (int r = 0; r < platform::kScreenRows; ++r) {
    const std::string row = grid.rowText(r);
    if (platform::displayWidth(row) > kScreenColumns) {
      fail("screen row too wide", "row " + std::to_string(r) + " is " + std::to_string(platform::displayWidth(row)) +
                                      " columns: \"" + row + "\"");
    }
    if (recordedRows != nullptr && !row.empty()) recordedRows->insert(row);
  }
}

void WatchedScreen::graphicsMode(bool shown) {
  if (shown && recordedRows != nullptr) recordedRows->insert("[graphics screen]");
}

void WatchedScreen::send(std::string_view bytes) {
  // Output can still arrive after the long table has ended the run, such as the flush in
  // runDialogue; without this it would be judged and could throw again.
  if (endedLong_) return;
  width_.feed(bytes);
  if (!width_.found().empty()) fail("screen line too wide", width_.found());
  if (keys_.taken() != lastKey_) {
    lastKey_ = keys_.taken();
    sinceKey_ = 0;
    recent_.clear();
  }
  sinceKey_ += bytes.size();
  scan_.feed(bytes);
  if (!scan_.found().empty()) fail("undefined number on the screen", scan_.found());
  recent_.append(bytes);
  if (recent_.size() > kRecentBytes) recent_.erase(0, recent_.size() - kRecentBytes);
  // The grid is walked only during the first 512 KiB for a key, which spares a long table that
  // cost on every send.
  if (sinceKey_ < kProgressCheckBytes / 4) checkGrid();
  if (sinceKey_ > kProgressCheckBytes) {
    const Progress progress = progressOf(recent_);
    const size_t tail = recent_.size() > 800 ? recent_.size() - 800 : 0;
    if (progress == Progress::Redrawn) {
      fail("no end", "more than " + std::to_string(kProgressCheckBytes) +
                         " bytes for one key, and the screen cleared again and again, ending:\n" +
                         recent_.substr(tail));
    }
    if (progress == Progress::Repeating && sinceKey_ > kMaxRepeatingBytes) {
      fail("no end", "more than " + std::to_string(kMaxRepeatingBytes) +
                         " bytes for one key, the same lines again and again, ending:\n" + recent_.substr(tail));
    }
    // The flag is set before the throw so that later sends are already ignored.
    if (progress == Progress::Moving) {
      endedLong_ = true;
      throw LongTableEnded{};
    }
  }
}

void runDialogue(const Dialogue& dialogue, const ReportLayout& layout, const uint8_t* data, size_t size) {
  testing_support::RecordingPrinter printer;
  runDialogue(dialogue, layout, data, size, printer, printer.jobs);
}

void runDialogue(const Dialogue& dialogue, const ReportLayout& layout, const uint8_t* data, size_t size,
                 platform::Printer& printer, const std::vector<std::string>& printed, const KeyWatch& beforeKey) {
  FuzzKeys keys(data, size);
  WatchedScreen screen(keys);
  platform::Terminal terminal(keys, screen);
  screen.watch(terminal);
  if (beforeKey) keys.beforeEachKey([&] { beforeKey(terminal); });
  try {
    const int status = dialogue(terminal, printer);
    if (status != 0) fail("exit status", std::to_string(status));
  } catch (const testing_support::InputEnded&) {
  } catch (const LongTableEnded&) {
  }
  // Text still in the terminal's buffer has to reach the screen's checks before the scan is
  // finished and its result read.
  terminal.flush();
  screen.scan().finish();
  if (!screen.scan().found().empty()) fail("undefined number on the screen", screen.scan().found());
  if (recordedRows != nullptr && !printed.empty()) recordedRows->insert("[report printed]");
  for (const std::string& job : printed) {
    testing_support::UndefinedNumberScan paper(keys.typedLines());
    paper.feed(job);
    paper.finish();
    if (!paper.found().empty()) fail("undefined number on the paper", paper.found());
    const std::string wide = widePaperLine(job, layout.widest, layout.figures);
    if (!wide.empty()) fail("report line too wide", wide);
  }
}

}  // namespace fuzzing
