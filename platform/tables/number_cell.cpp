#include "platform/tables/number_cell.h"

#include "platform/tables/csv_tokens.h"

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the mark at `at` stands where a thousands' group would put it:
// digits before it, and exactly three after it before another mark or the end.
bool groupShaped(std::string_view text, std::size_t at) {
  if (at == 0 || !isDigit(text[at - 1])) return false;
  std::size_t digits = 0;
  std::size_t k = at + 1;
  while (k < text.size() && isDigit(text[k])) ++k, ++digits;
  return digits == 3 && (k == text.size() || text[k] == '.' || text[k] == ',' || text[k] == ' ');
}

// The digits of a plain number: sign, digits, a decimal point, an exponent.
bool plainNumber(std::string_view text) {
  auto digit = [&text](std::size_t at) { return at < text.size() && isDigit(text[at]); };
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  for (; digit(at); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; digit(at); ++at) ++digits;
  }
  if (digits > 0 && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (digit(exponent)) {
      while (digit(exponent)) ++exponent;
      at = exponent;
    }
  }
  return digits > 0 && at == text.size();
}

// The integer part's groups taken out: the text without them, or false
// when a group mark stands where no group would put it.
bool ungrouped(std::string_view text, char group, std::string& out) {
  out.clear();
  std::size_t start = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) out += text[start++];
  std::size_t end = start;
  while (end < text.size() && (isDigit(text[end]) || text[end] == group)) ++end;
  const std::string_view whole = text.substr(start, end - start);
  if (whole.find(group) != std::string_view::npos) {
    std::size_t chunk = 0;
    bool first = true;
    for (std::size_t k = 0; k <= whole.size(); ++k) {
      if (k < whole.size() && whole[k] != group) {
        ++chunk;
        continue;
      }
      if (chunk == 0 || (first ? chunk > 3 : chunk != 3)) return false;
      if (first && whole[k - chunk] == '0') return false;  // "0.650" is no thousands' group
      first = false;
      chunk = 0;
    }
  }
  for (const char c : whole) {
    if (c != group) out += c;
  }
  out += text.substr(end);
  return true;
}

}  // namespace

void NumberColumn::see(std::string_view cell) {
  const std::string_view text = csvTrimmed(cell);
  // Only what could be a number tells how numbers are written ("Acme, Inc."
  // does not). One look at each character: this runs on every cell.
  bool digit = false;
  std::size_t commas = 0, points = 0, point = 0;
  bool commaNotGroup = false, pointThenComma = false, commaThenPoint = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (isDigit(c)) {
      digit = true;
    } else if (c == ',') {
      ++commas;
      if (!groupShaped(text, at)) commaNotGroup = true;
      if (points > 0) pointThenComma = true;
    } else if (c == '.') {
      ++points;
      point = at;
      if (commas > 0) commaThenPoint = true;
    } else if (c != ' ' && c != '+' && c != '-' && c != 'e' && c != 'E') {
      return;
    }
  }
  if (!digit) return;
  commaNotGroup_ = commaNotGroup_ || commaNotGroup;
  pointThenComma_ = pointThenComma_ || pointThenComma;
  commaThenPoint_ = commaThenPoint_ || commaThenPoint;
  if (points == 1 && commas == 0) {
    // "0.650" is no thousands' group either.
    if (groupShaped(text, point) && text[0] != '0' && point <= (text[0] == '-' || text[0] == '+' ? 4u : 3u)) {
      pointGroupShaped_ = true;
    } else {
      pointNotGroup_ = true;
    }
  }
  comma_ = comma_ || commas > 0;
  twoCommas_ = twoCommas_ || commas > 1;
  twoPoints_ = twoPoints_ || points > 1;
}

void NumberColumn::seeFile(const NumberColumn& file) {
  comma_ = comma_ || file.comma_;
  commaNotGroup_ = commaNotGroup_ || file.commaNotGroup_;
  // Two points in a cell stay the column's own: a date may hold them.
  pointThenComma_ = pointThenComma_ || file.pointThenComma_;
  pointNotGroup_ = pointNotGroup_ || file.pointNotGroup_;
}

void NumberColumn::seeAll(const NumberColumn& other) {
  comma_ = comma_ || other.comma_;
  commaNotGroup_ = commaNotGroup_ || other.commaNotGroup_;
  twoCommas_ = twoCommas_ || other.twoCommas_;
  twoPoints_ = twoPoints_ || other.twoPoints_;
  pointThenComma_ = pointThenComma_ || other.pointThenComma_;
  commaThenPoint_ = commaThenPoint_ || other.commaThenPoint_;
  pointGroupShaped_ = pointGroupShaped_ || other.pointGroupShaped_;
  pointNotGroup_ = pointNotGroup_ || other.pointNotGroup_;
}

Result<std::string> NumberColumn::read(std::string_view cell) const {
  const std::string_view text = csvTrimmed(cell);
  if (text.empty()) return Failure{"no value"};
  // The decimal mark and the marks between thousands, by the file and the column.
  bool decimalComma = false;
  bool doubt = false;
  if (separator_ == ';') {
    decimalComma = true;
  } else if (separator_ == '\t') {
    if (pointThenComma_ || twoPoints_ || (commaNotGroup_ && !twoCommas_ && !commaThenPoint_)) {
      decimalComma = true;
    } else if (!twoCommas_ && !commaThenPoint_ && comma_) {
      doubt = true;
    }
  }
  const bool pointsGroup = decimalComma && (comma_ || twoPoints_);
  // The cell's marks, in one look at each character (this runs on every
  // month of a long history): a comma, a point, a blank, and a mark between
  // digits that this file never takes between thousands.
  bool hasComma = false, hasPoint = false, hasSpace = false, foreignGroup = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (isDigit(c)) continue;
    hasComma = hasComma || c == ',';
    hasPoint = hasPoint || c == '.';
    hasSpace = hasSpace || c == ' ';
    if ((c == '\'' || c == '_' || (c == ' ' && !decimalComma)) && at > 0 && at + 1 < text.size() &&
        isDigit(text[at - 1]) && isDigit(text[at + 1])) {
      foreignGroup = true;
    }
  }
  if ((separator_ == ';' || separator_ == '\t') && !pointsGroup && !comma_ && !pointNotGroup_ && pointGroupShaped_ &&
      hasPoint) {
    std::string asGroups;
    ungrouped(text, '.', asGroups);
    return Failure{csvQuoted(text) + " could be " + asGroups + " or " + std::string(text) +
                   "; write it without the point, or with a decimal comma"};
  }
  if (doubt && hasComma) {
    std::string asGroups, asDecimal(text);
    ungrouped(text, ',', asGroups);
    asDecimal[asDecimal.find(',')] = '.';
    return Failure{csvQuoted(text) + " could be " + asGroups + " or " + asDecimal +
                   "; write it without the comma, or with a decimal point"};
  }
  if (foreignGroup) return Failure{"a number with a thousands separator; write it without"};
  // Most cells hold nothing to take out or change: read as written.
  if (decimalComma ? !hasSpace && !(pointsGroup && hasPoint) && !hasComma : !hasComma) {
    if (!plainNumber(text)) return Failure{csvQuoted(text) + " is not a number"};
    return std::string(text);
  }
  std::string number(text);
  bool changed = false;
  std::string out;
  if (decimalComma) {
    if (hasSpace) {
      if (!ungrouped(number, ' ', out)) return Failure{csvQuoted(text) + " is not a number"};
      number = out;
      changed = true;
    }
    if (pointsGroup) {
      if (!ungrouped(number, '.', out)) {
        return Failure{csvQuoted(text) + " is not a number (the column writes a decimal comma and '.' between thousands)"};
      }
      number = out;
      changed = true;
    }
    if (const std::size_t comma = number.find(','); comma != std::string::npos) {
      number[comma] = '.';
      changed = true;
    }
  } else if (hasComma) {
    if (!ungrouped(number, ',', out) || out.find(',') != std::string::npos) {
      return Failure{"a decimal comma; write the decimal point as '.'"};
    }
    number = out;
    changed = true;
  }
  if (!plainNumber(number)) return Failure{csvQuoted(text) + " is not a number"};
  return changed ? number : std::string(text);
}

Result<std::string> csvNumberCell(std::string_view cell) {
  NumberColumn column;
  column.see(cell);
  return column.read(cell);
}

}  // namespace platform
