/*
 * Translates between the text of a session file and a SessionScript, in both directions. For
 * reading, parseSession deals with a byte order mark, and parseLines checks the whole text before
 * it walks the lines, adding answers to the script or marking and dropping those added before; the
 * lines must therefore be taken in file order. For writing, small functions build the lines for
 * keys, typed text, marks and headers, in the form that the reader turns back into the same
 * answer. Reasons leave out the file's name, which the caller puts before them.
 */
#include "platform/files/session_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <new>
#include <utility>

#include "platform/base/utf8.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/script_encoding.h"

namespace platform {

namespace {

constexpr std::string_view kAskedAgain = "#! asked again";
constexpr std::string_view kRefused = "#! refused";
constexpr std::string_view kEndsSession = "#! ends the session";
constexpr std::string_view kGoesOn = "#! goes on after line ";
constexpr std::string_view kFormatMark = "#! format ";

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// A key and what stands for it between angle brackets. The table is searched by name when reading
// and by key when writing, so two names may share one key, as Esc and Escape do.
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

// The tab counts here, so answerLine writes it as \x09, although parseLines also takes a raw one.
bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A key that shows as a character of its own on a line.
bool printableKey(int key) {
  // Left out are the blank, which could not be seen on a line, DEL and the codes 0x80 to 0x9F,
  // which are controls, and the surrogates, which UTF-8 cannot hold. keyLine writes these in angle
  // brackets instead.
  return key > 0x20 && key < 0x110000 && key != 0x7F && !(key >= 0x80 && key < 0xA0) &&
         !(key >= 0xD800 && key <= 0xDFFF);
}

// These first characters mean something else to the reader: a comment, the name of a key, or an
// escaped text.
bool startsEscaped(std::string_view text) {
  return !text.empty() && (text[0] == '#' || text[0] == '<' || text[0] == '\\');
}

std::string hexByte(unsigned char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // The high four bits, then the low four: 0x1B gives "\x1B".
  return {'\\', 'x', kDigits[c >> 4], kDigits[c & 0xF]};
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the text after the leading "\" that marks it as escaped; the callers cut that one off.
std::string unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The pair is used up together. In "\\x41" the second backslash would otherwise start an
    // escape of its own and give "\A", where "\x41" was typed.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) >= 0 &&
               hexValue(text[i + 3]) >= 0) {
      // "\x1b" gives 1 * 16 + 11 = 27. Two digits must follow the "x"; with fewer, the backslash
      // is kept as text.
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
  // The one character must fill the whole text: a two-byte letter counts as one, while "ab" gives
  // -1.
  if (c.length == 0 || static_cast<size_t>(c.length) != text.size()) return -1;
  return static_cast<int>(c.code);
}

std::optional<int> parseNumber(std::string_view digits, int base) {
  // Ten characters at most, and a number too large for an int still fails: from_chars reports
  // 9999999999 as out of range. The end is compared too, so that "12a" is no number. A leading "-"
  // is taken, which callers have to rule out where it matters.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  int value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<int> keyFromName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // Ctrl-A is 1 and Ctrl-Z is 26, the reverse of what keyLine writes.
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && name[5] >= 'A' && name[5] <= 'Z') return name[5] - 'A' + 1;
  // One to six digits after "U+", enough for 10FFFF. The sign is refused here because parseNumber
  // would take a "-".
  if (name.size() >= 3 && name.size() <= 8 && name.substr(0, 2) == "U+" && name[2] != '-' && name[2] != '+') {
    const std::optional<int> code = parseNumber(name.substr(2), 16);
    if (code && *code >= 0 && *code < 0x110000) return code;
    return std::nullopt;
  }
  // The decimal form that keyLine falls back on for a code outside 0 to 0x10FFFF that has no name.
  if (name.size() > 5 && name.substr(0, 5) == "Code ") return parseNumber(name.substr(5), 10);
  return std::nullopt;
}

std::string lineNumber(int line) { return "line " + std::to_string(line); }

Failure failure(std::string reason) { return Failure{std::move(reason)}; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Gives a view of the same bytes, not a copy, so it is good for as long as the text it was cut
// from.
std::string_view trimmedEnd(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimmedStart(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The first line: "# NAME session file, format N" and anything after; the
// format.
Result<int> checkHeader(std::string_view first, std::string_view program) {
  constexpr std::string_view kMiddle = " session file, format ";
  const size_t middle = first.find(kMiddle);
  // The name lies between "# " and the middle part, so the middle has to start after position 2;
  // at 2 the name would be empty.
  if (first.substr(0, 2) != "# " || middle == std::string_view::npos || middle <= 2) {
    return failure("is not a session file: its first line does not name the program that saved it");
  }
  const std::string_view name = first.substr(2, middle - 2);
  std::string_view rest = first.substr(middle + kMiddle.size());
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  const std::optional<int> format = parseNumber(rest.substr(0, digits), 10);
  // The number must be followed by a comma or the end of the line: "2, tarvo 1.0.0" passes and
  // "2x" does not.
  if (!format || (digits < rest.size() && rest[digits] != ',')) {
    return failure("is not a session file: its first line names no format");
  }
  if (*format < 1) {
    return failure("is not a session file: its first line names format " + std::to_string(*format) +
                   ", and the formats start at 1");
  }
  // Looked at before the upper limit of the format, so that a file of another program is told as
  // that, whatever format it is in.
  if (name != program) {
    return failure("was saved by " + std::string(name) + ", not by " + std::string(program));
  }
  if (*format > kSessionFormat) {
    return failure("is in format " + std::to_string(*format) + ", newer than this " + std::string(program) +
                   " reads (" + std::to_string(kSessionFormat) + ")");
  }
  return *format;
}

// The key a line answer also stands for: its one character, blanks after
// it left out; -1 when it is no single character.
int answerKey(std::string_view text) {
  const int key = singleCharacter(text);
  // "y  " is no single character, but without its blanks it is the key "y". A single blank is
  // found by the first look; two blanks leave nothing after trimming and stay -1.
  return key >= 0 || trimmedEnd(text).empty() ? key : singleCharacter(trimmedEnd(text));
}

// An answer as written (after its name in format 2) added to the script;
// the reason when it cannot be.
Status addAnswer(SessionScript& script, int number, std::string_view wait, bool named, std::string_view written) {
  const std::string_view keyName = trimmedEnd(written);
  // A typed line that reads "<F1>" does not come this way: answerLine put a "\" before it. Text
  // that opens with "<" and has no ">" at its end is taken as a line.
  if (keyName.size() >= 3 && keyName.front() == '<' && keyName.back() == '>') {
    const std::optional<int> key = keyFromLine(keyName);
    // A negative code is refused although "<Code -5>" can be parsed, because a key below 0 stands
    // for "no single key" in a saved answer.
    if (!key || *key < 0) return failure(lineNumber(number) + ": no key is named " + std::string(keyName));
    script.add(number, wait, named, false, {}, *key);
    return {};
  }
  if (!written.empty() && written[0] == '\\') {
    // The unescaped text lives only in this block; add copies its bytes into the script.
    const std::string text = unescape(written.substr(1));
    script.add(number, wait, named, true, text, answerKey(text));
  } else {
    script.add(number, wait, named, true, written, answerKey(written));
  }
  return {};
}

// One line of a format 2 part that is neither an instruction nor a comment.
Status readNamedAnswer(SessionScript& script, std::string_view line, int number) {
  const std::string_view text = trimmedStart(line);
  if (text.empty()) return {};
  if (text[0] != '@') {
    return failure(lineNumber(number) + ": an answer without the name of its wait (\"@name: answer\")");
  }
  const size_t colon = text.find(':');
  // The first colon ends the name, so a name cannot hold one but an answer can: "@start: 12:30" is
  // the answer "12:30" at the wait "start". Blanks around the name are dropped.
  const std::string_view wait = colon == std::string_view::npos ? std::string_view{} : trimmedEnd(trimmedStart(text.substr(1, colon - 1)));
  if (wait.empty()) {
    return failure(lineNumber(number) + ": an answer without the name of its wait (\"@name: answer\")");
  }
  std::string_view written = text.substr(colon + 1);
  // Just the one blank that namedAnswerLine writes; a second one belongs to the answer, so "@x:
  // a" gives " a".
  if (!written.empty() && written[0] == ' ') written.remove_prefix(1);
  return addAnswer(script, number, wait, true, written);
}

// One "#!" line; the reason when it is refused. Unknown ones are comments.
Status readInstruction(SessionScript& script, std::string_view line, int number, int& format) {
  const std::string_view what = trimmedEnd(line);
  // "#! refused @NAME: ANSWER": the answer as it would be written, refused.
  const std::string_view afterMark = line.substr(std::min(line.size(), kRefused.size()));
  // Tested before the bare mark below, which speaks of the answer above it; this form brings its
  // own answer along. It is read in format 2 parts alone, as it needs the name of a wait.
  if (format >= 2 && line.starts_with(kRefused) && afterMark.size() > 1 && isBlank(afterMark[0]) &&
      trimmedStart(afterMark).starts_with('@')) {
    if (Status read = readNamedAnswer(script, afterMark, number); !read) return read;
    // The text starts with "@", so a successful read has added an answer, and the mark falls on
    // that one rather than on the answer above.
    script.markLast(SessionScript::kRefused);
    return {};
  }
  if (what == kAskedAgain || what == kRefused || what == kEndsSession) {
    // Also the case when an earlier instruction has dropped the answers there were.
    if (script.answers().empty()) {
      return failure(lineNumber(number) + ": \"" + std::string(what) + "\" follows no answer");
    }
    script.markLast(what == kEndsSession ? SessionScript::kEndsSession : SessionScript::kRefused);
    return {};
  }
  if (what.substr(0, kGoesOn.size()) == kGoesOn) {
    const std::string_view written = trimmedStart(what.substr(kGoesOn.size()));
    // The sign is set aside so that "-3" gets the reason that there is no such line, not the one
    // that a number is missing.
    const std::string_view digits = written.substr(!written.empty() && written[0] == '-' ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return failure(lineNumber(number) + ": \"" + std::string(kGoesOn) + "\" needs the number of a line before it");
    }
    const std::optional<int> after = written[0] == '-' ? std::nullopt : parseNumber(digits, 10);
    if (!after || *after < 1 || *after >= number) {
      return failure(lineNumber(number) + ": no line " + std::string(written) + " before it");
    }
    script.dropAfter(*after);
    return {};
  }
  if (what.substr(0, kFormatMark.size()) == kFormatMark) {
    const std::optional<int> named = parseNumber(trimmedStart(what.substr(kFormatMark.size())), 10);
    if (!named || *named < 1) return failure(lineNumber(number) + ": \"" + std::string(what) + "\" names no format");
    if (*named > kSessionFormat) {
      return failure(lineNumber(number) + ": format " + std::to_string(*named) + ", newer than this " +
                     script.program + " reads (" + std::to_string(kSessionFormat) + ")");
    }
    // Changes how the lines after this one are read. The script's own format stays the one the
    // first line names, by which a caller can tell an older file that was continued.
    format = *named;
    return {};
  }
  return {};
}

Result<SessionScript> parseLines(std::string_view bytes, std::string_view program) {
  // The lines, checked as text: UTF-8, no control character but the tab.
  size_t lineCount = 0;
  size_t start = 0;
  bool lineEndMissing = false;
  // A first pass over the whole text, so that the line-by-line part can rely on valid UTF-8 and a
  // known count of lines. Whole characters are stepped over, not bytes.
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const int line = static_cast<int>(lineCount) + 1;
    if (byte == '\n') {
      ++lineCount;
      start = ++i;
      continue;
    }
    if (byte == 0) return failure("holds binary data (a NUL byte on " + lineNumber(line) + ")");
    // A "\r" passes only right before "\n"; a lone one goes on to the control character test and
    // is refused.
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
  // start is the byte after the last "\n". Bytes left there are a last line without its end, which
  // the loop did not count: "a\nb" has start 2 and size 3, and so two lines.
  if (start < bytes.size()) {
    ++lineCount;
    lineEndMissing = true;
  }

  // Line by line, without keeping the lines.
  size_t at = 0;
  // To be called no more often than there are lines. After a last line without "\n", at lies one
  // past the end of the bytes, and substr would throw on a further call.
  auto nextLine = [&]() {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string_view text = bytes.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    at = end + 1;
    return text;
  };
  const Result<int> format = checkHeader(nextLine(), program);
  if (!format) return format.failure();
  SessionScript script;
  script.program = std::string(program);
  script.format = *format;
  script.lastLine = static_cast<int>(lineCount);
  script.lineEndMissing = lineEndMissing;
  // Upper bounds: a line gives one answer at most, and unescaping does not lengthen a text. The
  // script can then fill up without moving its memory.
  script.reserve(lineCount, bytes.size());
  // The format of the part being read, kept apart from script.format because a "#! format" line
  // changes it on the way.
  int lineFormat = *format;
  int lastContent = 1;          // the last line that is not blank
  bool lastContentIsComment = true;
  for (size_t index = 1; index < lineCount; ++index) {
    const std::string_view line = nextLine();
    const int number = static_cast<int>(index) + 1;
    // Format 2 allows blanks before "@" and "#". In format 1 they are part of the answer, so " #1"
    // there is an answer and not a comment.
    const std::string_view text = lineFormat >= 2 ? trimmedStart(line) : line;
    if (!line.empty()) {
      lastContent = number;
      // An instruction starts with "#" too, but it is not the comment of a prompt, so a blank line
      // under it is not kept as an answer below.
      lastContentIsComment = !text.empty() && text[0] == '#' && text.substr(0, 2) != "#!";
    }
    if (text.substr(0, 2) == "#!") {
      if (Status read = readInstruction(script, text, number, lineFormat); !read) return read.failure();
      continue;
    }
    if (!text.empty() && text[0] == '#') continue;
    // In format 1 an empty line is added as an empty answer; those at the end are taken out again
    // after the loop.
    Status read = lineFormat >= 2 ? readNamedAnswer(script, line, number) : addAnswer(script, number, {}, false, line);
    if (!read) return read.failure();
  }
  // Blank lines at the end of a format 1 part are no answers, but for one
  // under the comment of its prompt, as they are saved.
  if (lineFormat < 2) {
    while (!script.answers().empty()) {
      const SavedAnswer last = script.answers().back();
      if (last.line <= lastContent || last.named || !last.asLine || !last.text.empty()) break;
      if (lastContentIsComment && last.line == lastContent + 1) break;
      script.dropLast();
    }
  }
  return script;
}

// One row: the file's last name when its whole path would not fit.
}  // namespace

// Tries the forms from the most readable down: a name, the character itself, a Ctrl letter, a
// code. The order matters, since Enter and Tab have names that must win over their Ctrl letters.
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
    // One "\" is enough even for the backslash itself: "\\" is read by cutting off the first and
    // keeping the second, which starts no escape.
    if (key == '#' || key == '<' || key == '\\') out += '\\';
    appendUtf8(out, static_cast<char32_t>(key));
    return out;
  }
  if (key >= 1 && key <= 26) return "<Ctrl-" + std::string(1, static_cast<char>('A' + key - 1)) + ">";
  // At least four digits and at most six, so the longest, "<U+10FFFF>", fits the buffer with room
  // to spare.
  if (key >= 0 && key < 0x110000) {
    char code[16];
    std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(key));
    return code;
  }
  return "<Code " + std::to_string(key) + ">";
}

std::optional<int> keyFromLine(std::string_view line) {
  // At least one character is needed between the brackets; "<" alone goes on and is read as that
  // character.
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

// Looks first whether the text needs escaping, and returns it unchanged when not. A backslash
// further in does not call for it, because the reader unescapes only an answer that starts with
// one: "a\b" is written as it is.
std::string answerLine(std::string_view text) {
  bool escape = startsEscaped(text);
  for (size_t i = 0; i < text.size() && !escape;) {
    const Utf8Character c = utf8CharacterAt(text, i);
    // Bytes that are not UTF-8 are escaped as well, since parseLines would refuse the whole file
    // for them.
    if (c.length == 0 || isControlByte(static_cast<unsigned char>(text[i]))) escape = true;
    i += c.length == 0 ? 1 : static_cast<size_t>(c.length);
  }
  if (!escape) return std::string(text);
  std::string out = "\\";
  for (size_t i = 0; i < text.size();) {
    const Utf8Character c = utf8CharacterAt(text, i);
    const auto byte = static_cast<unsigned char>(text[i]);
    // Such a byte is written alone and the next one looked at afresh. A "#1", a tab and an "a"
    // come out as "\#1\x09a".
    if (c.length == 0 || isControlByte(byte)) {
      out += hexByte(byte);
      ++i;
      continue;
    }
    // Doubled so that a typed "\x41" comes back as those four characters and not as "A".
    if (byte == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(i, static_cast<size_t>(c.length)));
    }
    i += static_cast<size_t>(c.length);
  }
  return out;
}

std::string tooLargeReason() {
  return "is larger than the " + std::string(kLargestSessionFileText) + " a session file may hold";
}

// Gives the line without its "\n", as namedAnswerLine does; the three mark lines below bring
// theirs.
std::string refusedAnswerLine(std::string_view wait, std::string_view answer) {
  return std::string(kRefused) + " " + namedAnswerLine(wait, answer);
}

std::string refusedMarkLine() { return std::string(kRefused) + "\n"; }
std::string endsSessionLine() { return std::string(kEndsSession) + "\n"; }
std::string goesOnLine(int line) { return std::string(kGoesOn) + std::to_string(line) + "\n"; }

std::string namedAnswerLine(std::string_view wait, std::string_view answer) {
  std::string line = "@";
  line.append(wait);
  line += ':';
  // An empty answer leaves out the blank too. readNamedAnswer takes "@NAME:" as an empty line.
  if (!answer.empty()) {
    line += ' ';
    line.append(answer);
  }
  return line;
}

// --- The script --------------------------------------------------------------

bool SessionScript::finished() const { return !stored_.empty() && (stored_.back().flags & kEndsSession) != 0; }

void SessionScript::add(int line, std::string_view wait, bool named, bool asLine, std::string_view text, int key) {
  Stored stored{};
  stored.line = static_cast<std::uint32_t>(line);
  stored.key = key;
  // A position, not a pointer, because text_ may move as it grows. With 100 bytes there already,
  // the wait "operator" takes 100 to 107 and "ACME GAS" 108 to 115.
  stored.start = static_cast<std::uint32_t>(text_.size());
  stored.nameSize = static_cast<std::uint32_t>(wait.size());
  stored.textSize = static_cast<std::uint32_t>(text.size());
  // These flags are 4 and 8; the marks, 1 and 2, are added to the same byte later, so the values
  // must not overlap.
  stored.flags = static_cast<std::uint8_t>((asLine ? kAsLine : 0) | (named ? kNamed : 0));
  text_.append(wait);
  text_.append(text);
  stored_.push_back(stored);
}

void SessionScript::markLast(Mark mark) {
  // Added to the flags already there, so an answer can be both refused and the end of the session.
  if (!stored_.empty()) stored_.back().flags |= mark;
}

// There must be an answer to drop. Its name and text are the last bytes of text_, so cutting at
// its start removes just them.
void SessionScript::dropLast() {
  text_.resize(stored_.back().start);
  stored_.pop_back();
}

// Stops at the first answer that stays, which is enough because the reader adds answers in rising
// order of lines.
void SessionScript::dropAfter(int line) {
  while (!stored_.empty() && stored_.back().line > static_cast<std::uint32_t>(line)) dropLast();
}

void SessionScript::reserve(std::size_t answers, std::size_t textBytes) {
  stored_.reserve(answers);
  text_.reserve(textBytes);
}

// The index is not checked. The wait and the text returned are views into text_, to be used only
// while the script stays in place and unchanged.
SavedAnswer SessionScript::answer(std::size_t index) const {
  const Stored& stored = stored_[index];
  SavedAnswer answer;
  answer.line = static_cast<int>(stored.line);
  answer.asLine = (stored.flags & kAsLine) != 0;
  answer.key = stored.key;
  answer.askedAgain = (stored.flags & kRefused) != 0;
  answer.endsSession = (stored.flags & kEndsSession) != 0;
  answer.named = (stored.flags & kNamed) != 0;
  const std::string_view text(text_);
  answer.wait = text.substr(stored.start, stored.nameSize);
  answer.text = text.substr(stored.start + stored.nameSize, stored.textSize);
  return answer;
}

std::string sessionText(std::string_view bytes) {
  ScriptEncoding encoding;
  // A statement of its own, because within one expression finish could be called before take.
  std::string text = encoding.take(bytes);
  return text + encoding.finish();
}

// Asks less than checkHeader: neither the program nor the format has to be right, so a file with a
// faulty first line can still reach the parser and get its exact reason.
bool beginsAsSession(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  return first.starts_with("# ") && first.find(" session file") != std::string_view::npos;
}

Result<SessionScript> parseSession(std::string_view bytes, std::string_view program) {
  try {
    // What an editor made of it (Notepad's "UTF-8 with BOM" and "Unicode");
    // UTF-8 as it is, without a copy.
    std::string converted;
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
      converted = sessionText(bytes);
      // From here on bytes looks into converted, which is declared outside this block so that it
      // outlives the parsing.
      bytes = converted;
    } else if (bytes.starts_with(kUtf8Mark)) {
      bytes.remove_prefix(kUtf8Mark.size());
    }
    // Tested after the mark is taken off, so a file of nothing but a mark is empty too. parseLines
    // needs at least one byte to have a first line.
    if (bytes.empty()) return failure("is empty");
    return parseLines(bytes, program);
  } catch (const std::bad_alloc&) {
    return failure("is too large to read in the memory there is");
  }
}

// Has to keep the form checkHeader looks for: "# ", the program, the middle part, and a number
// with a comma right after it.
std::string sessionHeader(std::string_view program, std::string_view version, std::string_view date) {
  return "# " + std::string(program) + " session file, format " + std::to_string(kSessionFormat) + ", " +
         std::string(program) + " " + std::string(version) + ", saved " + std::string(date) + "\n";
}

std::string continuedComment(std::string_view program, std::string_view version, std::string_view date,
                             int fileFormat) {
  std::string lines =
      "# continued by " + std::string(program) + " " + std::string(version) + ", " + std::string(date) + "\n";
  // Without this line the "@NAME: ANSWER" lines that follow would be read as format 1 answers,
  // name and all.
  if (fileFormat < kSessionFormat) lines += std::string(kFormatMark) + std::to_string(kSessionFormat) + "\n";
  return lines;
}

std::string sessionDate() {
  const std::time_t now = std::time(nullptr);
  // Stays as the text when gmtime cannot turn the time into a date.
  char text[32] = "an unknown time";
  if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", utc);
  return text;
}

}  // namespace platform
