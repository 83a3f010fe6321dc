/*
 * Saves the answers of a dialogue as lines of text and plays them back at later waits.
 * parseSession turns a file into a SessionScript, and keyLine and answerLine write the lines that
 * keyFromLine and unescape read. SessionAnswers offers the next saved answer at a wait; once the
 * answers run out or no longer fit the dialogue, the user types, and the log, if there is one,
 * takes the new answers. keyInstead or lineInstead has to come before keyTaken or lineTaken at the
 * same wait, because it notes the prompt that is recorded with the answer.
 */
#include "platform/session_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/display_width.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/screen_grid.h"

namespace platform {

namespace {

constexpr std::string_view kAskedAgain = "#! asked again";
constexpr std::string_view kGoesOn = "#! goes on after line ";

struct NamedKey {
  std::string_view name;
  int key;
};

// The names written; reading also takes <Ctrl-H>, <Ctrl-I>, <Ctrl-M>.
constexpr std::array<NamedKey, 31> kNamedKeys = {{
    {"Enter", kKeyEnter},     {"Tab", kKeyTab},         {"Backspace", kKeyBackspace},
    {"Esc", kKeyEscape},      {"Rubout", kKeyRubout},   {"Space", ' '},
    {"Up", kKeyUp},           {"Down", kKeyDown},       {"Right", kKeyRight},
    {"Left", kKeyLeft},       {"Home", kKeyHome},       {"End", kKeyEnd},
    {"Insert", kKeyInsert},   {"Delete", kKeyDelete},   {"PageUp", kKeyPageUp},
    {"PageDown", kKeyPageDown}, {"F1", kKeyF1},         {"F2", kKeyF2},
    {"F3", kKeyF3},           {"F4", kKeyF4},           {"F5", kKeyF5},
    {"F6", kKeyF6},           {"F7", kKeyF7},           {"F8", kKeyF8},
    {"F9", kKeyF9},           {"F10", kKeyF10},         {"F11", kKeyF11},
    {"F12", kKeyF12},         {"Other", kKeyOther},     {"Ctrl-@", 0},
    {"Escape", kKeyEscape},
}};

bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A key that shows as a character of its own on a line.
bool printableKey(int key) {
  return key > 0x20 && key < 0x110000 && key != 0x7F && !(key >= 0x80 && key < 0xA0) &&
         !(key >= 0xD800 && key <= 0xDFFF);
}

// At the start of a line these would be read as a comment, a key's name or the escape mark.
bool startsEscaped(std::string_view text) {
  return !text.empty() && (text[0] == '#' || text[0] == '<' || text[0] == '\\');
}

std::string hexByte(unsigned char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {'\\', 'x', kDigits[c >> 4], kDigits[c & 0xF]};
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only a double backslash and \x with two hex digits are changed; any other backslash stays as it
// stands. So a\x41b becomes aAb, while a\qb is kept.
std::string unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) >= 0 &&
               hexValue(text[i + 3]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The code of the text when it is one character, or -1.
int singleCharacter(std::string_view text) {
  if (text.empty()) return -1;
  const Utf8Character c = utf8CharacterAt(text, 0);
  if (c.length == 0 || static_cast<size_t>(c.length) != text.size()) return -1;
  return static_cast<int>(c.code);
}

// The whole text must be the number: a stray character, or a value too large for an int, gives
// nothing. A leading minus is accepted.
std::optional<int> parseNumber(std::string_view digits, int base) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  int value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The table comes first, so its names win; then Ctrl- with a capital letter (Ctrl-C is 3), U+ with
// one to six hex digits (U+00E9 is 233) and Code with a decimal number.
std::optional<int> keyFromName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && name[5] >= 'A' && name[5] <= 'Z') return name[5] - 'A' + 1;
  if (name.size() >= 3 && name.size() <= 8 && name.substr(0, 2) == "U+" && name[2] != '-' && name[2] != '+') {
    const std::optional<int> code = parseNumber(name.substr(2), 16);
    if (code && *code >= 0 && *code < 0x110000) return code;
    return std::nullopt;
  }
  if (name.size() > 5 && name.substr(0, 5) == "Code ") return parseNumber(name.substr(5), 10);
  return std::nullopt;
}

std::string lineNumber(int line) { return "line " + std::to_string(line); }

SessionRead failure(std::string error) { return {std::nullopt, std::move(error)}; }

// The first line: "# NAME session file, format N" and anything after.
SessionRead checkHeader(std::string_view first, std::string_view program) {
  constexpr std::string_view kMiddle = " session file, format ";
  const size_t middle = first.find(kMiddle);
  if (first.substr(0, 2) != "# " || middle == std::string_view::npos || middle <= 2) {
    return failure("is not a session file: its first line does not name the program that saved it");
  }
  const std::string_view name = first.substr(2, middle - 2);
  std::string_view rest = first.substr(middle + kMiddle.size());
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  const std::optional<int> format = parseNumber(rest.substr(0, digits), 10);
  if (!format || *format < 1 || (digits < rest.size() && rest[digits] != ',')) {
    return failure("is not a session file: its first line names no format");
  }
  if (name != program) {
    return failure("was saved by " + std::string(name) + ", not by " + std::string(program));
  }
  if (*format > kSessionFormat) {
    return failure("is in format " + std::to_string(*format) + ", newer than this " + std::string(program) +
                   " reads (" + std::to_string(kSessionFormat) + ")");
  }
  SessionScript script;
  script.program = std::string(program);
  return {std::move(script), ""};
}

// One row: the file's last name when its whole path would not fit.
std::string fitted(const std::string& path, const std::string& rest) {
  // Strictly less than the screen's width: text that filled all 80 columns would move the grid's
  // cursor to the next row.
  if (displayWidth(path + rest) < kScreenColumns) return path + rest;
  return utf8Path(filePath(path).filename()) + rest;
}

// A notice at a wait: on the graphics screen its bottom row; on the text
// screen a line of its own, and the prompt again below it.
void showNotice(Terminal& terminal, const std::string& notice) {
  if (terminal.inGraphics()) {
    terminal.drawGraphics(kScreenRows - 1, 0, notice);
    return;
  }
  // The text left of the cursor is gathered for writing again under the notice. A wide character's
  // right half is skipped, since its left cell holds the character.
  const ScreenGrid& grid = terminal.screen();
  std::string before;
  for (int c = 0; c < terminal.column(); ++c) {
    const char32_t cell = grid.cell(terminal.row(), c);
    if (cell != kWideRightHalf) appendUtf8(before, cell);
  }
  terminal.write((before.empty() ? "" : "\n") + notice + "\n" + before);
}

}  // namespace

// Tries the table, then a plain character, Ctrl- with a letter, U+, and at last Code for numbers
// outside Unicode. "Escape" is skipped as a second name for a key, read but not written.
std::string keyLine(int key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key && named.name != "Escape") {
      std::string line = "<";
      line.append(named.name);
      line += '>';
      return line;
    }
  }
  if (printableKey(key)) {
    std::string out;
    if (key == '#' || key == '<' || key == '\\') out += '\\';
    appendUtf8(out, static_cast<char32_t>(key));
    return out;
  }
  if (key >= 1 && key <= 26) return "<Ctrl-" + std::string(1, static_cast<char>('A' + key - 1)) + ">";
  if (key >= 0 && key < 0x110000) {
    char code[16];
    std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(key));
    return code;
  }
  return "<Code " + std::to_string(key) + ">";
}

std::optional<int> keyFromLine(std::string_view line) {
  if (line.size() >= 3 && line.front() == '<' && line.back() == '>') {
    return keyFromName(line.substr(1, line.size() - 2));
  }
  if (line == " ") return ' ';
  if (!line.empty() && line[0] == '\\') {
    const int code = singleCharacter(unescape(line.substr(1)));
    return code >= 0 ? std::optional<int>(code) : std::nullopt;
  }
  const int code = singleCharacter(line);
  return code >= 0 ? std::optional<int>(code) : std::nullopt;
}

// Text goes out as it is unless something in it would be misread; then a leading backslash marks
// the whole line as escaped. So "#5" becomes "\#5", and C:\tmp stays as it is, because unescape is
// applied only to lines that begin with a backslash.
std::string answerLine(std::string_view text) {
  bool escape = startsEscaped(text);
  for (size_t i = 0; i < text.size() && !escape;) {
    const Utf8Character c = utf8CharacterAt(text, i);
    if (c.length == 0 || isControlByte(static_cast<unsigned char>(text[i]))) escape = true;
    i += c.length == 0 ? 1 : static_cast<size_t>(c.length);
  }
  if (!escape) return std::string(text);
  std::string out = "\\";
  // In a marked line each backslash is doubled, as unescape runs over everything after the mark.
  // Control bytes and bytes that are not UTF-8 become \xHH one at a time: "a", tab, "b" gives
  // \a\x09b.
  for (size_t i = 0; i < text.size();) {
    const Utf8Character c = utf8CharacterAt(text, i);
    const auto byte = static_cast<unsigned char>(text[i]);
    if (c.length == 0 || isControlByte(byte)) {
      out += hexByte(byte);
      ++i;
      continue;
    }
    if (byte == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(i, static_cast<size_t>(c.length)));
    }
    i += static_cast<size_t>(c.length);
  }
  return out;
}

// Works in two passes: the first checks the bytes and cuts the lines, the second takes the header
// and turns the rest into answers. Any error refuses the whole file, so a caller never gets a part
// of a script.
SessionRead parseSession(std::string_view bytes, std::string_view program) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);  // a byte-order mark some editors write
  if (bytes.empty()) return failure("is empty");
  // The lines, checked as text: UTF-8, no control character but the tab,
  // and a line end after the last.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const int line = static_cast<int>(lines.size()) + 1;
    if (byte == '\n') {
      std::string_view text = bytes.substr(start, i - start);
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      lines.push_back(text);
      start = ++i;
      continue;
    }
    if (byte == 0) return failure("holds binary data (a NUL byte on " + lineNumber(line) + ")");
    // A carriage return is let through only before a line feed, where it is cut off with the line
    // end; elsewhere it falls to the control character check below.
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (isControlByte(byte) && byte != '\t') {
      return failure("holds binary data (a control character on " + lineNumber(line) + ")");
    }
    const Utf8Character c = utf8CharacterAt(bytes, i);
    if (c.length == 0) return failure("is not UTF-8 text (" + lineNumber(line) + ")");
    i += static_cast<size_t>(c.length);
  }
  if (start < bytes.size()) {
    return failure("ends in the middle of a line (" + lineNumber(static_cast<int>(lines.size()) + 1) + ")");
  }

  SessionRead read = checkHeader(lines.front(), program);
  if (!read.script) return read;
  SessionScript& script = *read.script;
  script.lastLine = static_cast<int>(lines.size());
  for (size_t index = 1; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    const int number = static_cast<int>(index) + 1;
    // Looked at before plain comments, which also begin with "#". An unknown instruction refuses
    // the file, since skipping it could leave a wrong list of answers.
    if (line.substr(0, 2) == "#!") {
      if (line == kAskedAgain) {
        if (script.answers.empty()) return failure(lineNumber(number) + ": \"#! asked again\" follows no answer");
        script.answers.back().askedAgain = true;
        continue;
      }
      const std::optional<int> after =
          line.substr(0, kGoesOn.size()) == kGoesOn ? parseNumber(line.substr(kGoesOn.size()), 10) : std::nullopt;
      if (!after) return failure(lineNumber(number) + ": an instruction of a newer format: " + std::string(line));
      if (*after < 1 || *after >= number) {
        return failure(lineNumber(number) + ": no line " + std::to_string(*after) + " before it");
      }
      while (!script.answers.empty() && script.answers.back().line > *after) script.answers.pop_back();
      continue;
    }
    // An empty line is not skipped: it is the answer of a line left empty, and has no key.
    if (!line.empty() && line[0] == '#') continue;
    SavedAnswer answer;
    answer.line = number;
    if (line.size() >= 3 && line.front() == '<' && line.back() == '>') {
      const std::optional<int> key = keyFromLine(line);
      if (!key) return failure(lineNumber(number) + ": no key is named " + std::string(line));
      answer.asLine = false;
      answer.key = *key;
    } else {
      answer.text = !line.empty() && line[0] == '\\' ? unescape(line.substr(1)) : std::string(line);
      // A line of one character can serve a key wait as well: "Y" has the key 89, while "Yes" has
      // -1 and fits only a line.
      answer.key = keyFromLine(line).value_or(-1);
    }
    script.answers.push_back(std::move(answer));
  }
  return read;
}

SessionRead readSessionFile(const std::string& path, std::string_view program) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(filePath(path), error);
  if (error) return failure("cannot be read: " + error.message());
  if (std::filesystem::is_directory(status)) return failure("is a folder, not a file");
  // Pipes and devices are turned away before the open, which could otherwise wait for data or a
  // writer.
  if (!std::filesystem::is_regular_file(status)) return failure("is not a regular file");
  std::ifstream in(filePath(path), std::ios::binary);
  if (!in) return failure(std::string("cannot be read: ") + std::strerror(errno));
  std::string bytes;
  char buffer[64 * 1024];
  // The last read usually falls short and fails, but its bytes still count, hence gcount. Checking
  // the size here keeps an oversized file from being read whole.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kLargestSessionFile) return failure(tooLargeReason());
  }
  if (in.bad()) return failure("cannot be read");
  return parseSession(bytes, program);
}

// checkHeader reads this line back, so the words up to the comma after the format number must
// match what it looks for.
std::string sessionHeader(std::string_view program, std::string_view version, std::string_view date) {
  return "# " + std::string(program) + " session file, format " + std::to_string(kSessionFormat) + ", " +
         std::string(program) + " " + std::string(version) + ", saved " + std::string(date) + "\n";
}

std::string continuedComment(std::string_view program, std::string_view version, std::string_view date) {
  return "# continued by " + std::string(program) + " " + std::string(version) + ", " + std::string(date) + "\n";
}

std::string sessionDate() {
  const std::time_t now = std::time(nullptr);
  char text[32] = "an unknown time";
  if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", utc);
  return text;
}

// The prompt is what stands left of the cursor, without the blanks around it. When that is blank,
// the nearest row above with text is taken, and an empty string comes back when there is none.
std::string promptAt(const Terminal& terminal) {
  const ScreenGrid& grid = terminal.screen();
  std::string before;
  for (int c = 0; c < terminal.column(); ++c) {
    const char32_t cell = grid.cell(terminal.row(), c);
    if (cell != kWideRightHalf) appendUtf8(before, cell);
  }
  if (before.find_first_not_of(' ') == std::string::npos) {
    before.clear();
    for (int r = terminal.row() - 1; r >= 0 && before.empty(); --r) before = grid.rowText(r);
  }
  const size_t first = before.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return before.substr(first, before.find_last_not_of(' ') - first + 1);
}

void SessionAnswers::replay(SessionScript script, std::string fileName) {
  script_ = std::move(script);
  fileName_ = std::move(fileName);
  next_ = 0;
  stopped_ = false;
}

// sameFile says that the log adds to the very file being replayed, so replayed answers are not
// written to it twice.
void SessionAnswers::record(std::unique_ptr<SessionLog> log, bool sameFile) {
  log_ = std::move(log);
  sameFile_ = sameFile;
}

// Judges the previous answer by what is asked now, which is why a refusal shows only at the next
// wait. It has to run before the next saved answer is looked at, as it may stop the replay.
void SessionAnswers::beforeWait(Terminal& terminal, Kind kind) {
  prompt_ = promptAt(terminal);
  // A line counts as asked again when the screen has not been cleared since the last wait and the
  // prompt ends the last one or was answered with a line before. After "Part 12 Quantity:", a bare
  // "Quantity:" is thus a repeat.
  const bool reAsked = kind == Kind::Line && lastWasLine_ && terminal.clears() == lastClears_ && !prompt_.empty() &&
                       (lastPrompt_.ends_with(prompt_) || linePrompts_.contains(prompt_));
  lastClears_ = terminal.clears();
  if (reAsked && lastRecorded_ && log_) log_->append(std::string(kAskedAgain) + "\n");
  // The replay goes on only while the dialogue does what it did when saved: a refused answer must
  // have its mark, and a marked one must be refused again.
  if (!stopped_ && lastReplayed_) {
    if (reAsked && !lastMarked_) {
      stop(terminal, lastLine_, "refused, asked again", Stop::Refused);
    } else if (!reAsked && lastMarked_) {
      stop(terminal, lastLine_, "taken, though asked again when saved",
           Stop::TakenThoughMarked);
    }
  }
  // Cleared so that one answer is judged once, even when this wait ends with no answer.
  lastReplayed_ = false;
  lastRecorded_ = false;
}

void SessionAnswers::stop(Terminal& terminal, int line, const std::string& reason, Stop how) {
  stopped_ = true;
  notice_ = fitted(fileName_, ", " + lineNumber(line) + ": " + reason + "; type from here.");
  showNotice(terminal, notice_);
  if (!log_ || !sameFile_) return;
  // The answers in the file after the last one kept are not used again: the
  // session goes on from it with what is typed now.
  const size_t keptCount = how == Stop::TakenThoughMarked ? next_ - 1 : next_;
  const int kept = keptCount == 0 ? 1 : script_.answers[keptCount - 1].line;
  std::string lines = std::string(kGoesOn) + std::to_string(kept) + "\n";
  if (how == Stop::TakenThoughMarked) {
    // Taken this time: the answer again, without its mark.
    const SavedAnswer& taken = script_.answers[next_ - 1];
    lines += "# " + lastPrompt_ + "\n" + (lastWasLine_ ? answerLine(taken.text) : keyLine(taken.key)) + "\n";
  } else if (how == Stop::Refused) {
    // Has to follow the "goes on" line, since parseSession puts the mark on the last answer still
    // kept.
    lines += std::string(kAskedAgain) + "\n";
  }
  log_->append(lines);
}

// For a replayed answer callers move next_ on before this, because the answer's mark is read from
// answers[next_ - 1].
void SessionAnswers::afterAnswer(Kind kind, bool replayed, const std::string& answer, int fileLine) {
  const bool recorded = log_ && !(replayed && sameFile_);
  if (recorded) log_->append("# " + prompt_ + "\n" + answer + "\n");
  lastWasLine_ = kind == Kind::Line;
  lastReplayed_ = replayed;
  lastRecorded_ = recorded;
  lastMarked_ = replayed && script_.answers[next_ - 1].askedAgain;
  lastLine_ = replayed ? fileLine : lastLine_;
  lastPrompt_ = prompt_;
  if (kind == Kind::Line) linePrompts_.insert(prompt_);
}

// Nothing returned means that the user is to be asked, and keyTaken then records the key. Waits of
// the system are passed over in both, so they use up no saved answer.
std::optional<int> SessionAnswers::keyInstead(Terminal& terminal, const Wait& wait) {
  if (wait.system) return std::nullopt;
  beforeWait(terminal, Kind::Key);
  if (stopped_ || next_ >= script_.answers.size()) return std::nullopt;
  const SavedAnswer& answer = script_.answers[next_];
  if (answer.key < 0) {
    stop(terminal, answer.line, "a line where a key is asked", Stop::DoesNotFit);
    return std::nullopt;
  }
  ++next_;
  afterAnswer(Kind::Key, true, keyLine(answer.key), answer.line);
  return answer.key;
}

std::optional<std::string> SessionAnswers::lineInstead(Terminal& terminal, const Wait& wait) {
  if (wait.system) return std::nullopt;
  beforeWait(terminal, Kind::Line);
  if (stopped_ || next_ >= script_.answers.size()) return std::nullopt;
  const SavedAnswer& answer = script_.answers[next_];
  if (!answer.asLine) {
    stop(terminal, answer.line, "a key where a line is asked", Stop::DoesNotFit);
    return std::nullopt;
  }
  ++next_;
  afterAnswer(Kind::Line, true, answerLine(answer.text), answer.line);
  return answer.text;
}

void SessionAnswers::keyTaken(const Wait& wait, int key) {
  if (wait.system) return;
  afterAnswer(Kind::Key, false, keyLine(key), 0);
}

void SessionAnswers::lineTaken(const Wait& wait, const std::string& line) {
  if (wait.system) return;
  afterAnswer(Kind::Line, false, answerLine(line), 0);
}

void SessionAnswers::refused(const Wait& /*wait*/) {}

void SessionAnswers::sessionEnded() {}

// Reads the file to load before the one to save is opened, as both may be the same file. answers
// is changed only when both have worked, so a failure leaves it as it was.
Status startSessionFiles(SessionAnswers& answers, std::string_view program, std::string_view version,
                         const std::string& loadFile, const std::string& saveFile,
                         const std::function<void(const SessionLog&)>& tellWriteFailure) {
  SessionRead read;
  if (!loadFile.empty()) {
    read = readSessionFile(loadFile, program);
    if (!read.script) return Failure{"the session file '" + loadFile + "' " + read.error};
  }
  std::unique_ptr<SessionLog> log;
  if (!saveFile.empty()) {
    Result<std::unique_ptr<SessionLog>> opened = SessionLog::open(saveFile, program, version);
    if (!opened) return Failure{"the session file '" + saveFile + "' " + opened.reason()};
    log = std::move(*opened);
    log->onFailure(tellWriteFailure);
  }
  if (read.script) answers.replay(std::move(*read.script), loadFile);
  if (log) answers.record(std::move(log), !loadFile.empty() && sameFile(loadFile, saveFile));
  return {};
}

}  // namespace platform
