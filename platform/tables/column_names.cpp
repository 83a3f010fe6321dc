/*
 * Works out what a table column holds from its header text, and which unit the header gives. The
 * header is split into name and unit, the name is cut into words, and the words are joined in
 * lower case into a key that is looked up in a fixed table. When the whole name is unknown and no
 * unit was split off, a last word that is a known unit is set aside and the rest is looked up
 * again, which counts only for oil, gas and water.
 */
#include "platform/tables/column_names.h"

#include <array>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/tables/units.h"

namespace platform {

namespace {

struct Known {
  std::string_view key;  // the words joined, in lower case
  ColumnKind kind;
};

// Keys are compared whole with what keyOf builds, so an entry with a capital, a space or another
// separator would never match.
constexpr std::array kNames = {
    Known{"date", ColumnKind::date},
    Known{"period", ColumnKind::date},
    Known{"productiondate", ColumnKind::date},
    Known{"productionmonth", ColumnKind::date},
    Known{"productionperiod", ColumnKind::date},
    Known{"proddate", ColumnKind::date},
    Known{"prodmonth", ColumnKind::date},
    Known{"reportdate", ColumnKind::date},
    Known{"reportmonth", ColumnKind::date},
    Known{"reportingperiod", ColumnKind::date},
    Known{"yearmonth", ColumnKind::date},
    Known{"testdate", ColumnKind::date},  // of a well test's reading
    Known{"month", ColumnKind::month},
    Known{"year", ColumnKind::year},
    Known{"productionyear", ColumnKind::year},
    Known{"prodyear", ColumnKind::year},
    Known{"oil", ColumnKind::oil},
    Known{"oilproduction", ColumnKind::oil},
    Known{"oilproduced", ColumnKind::oil},
    Known{"oilvolume", ColumnKind::oil},
    Known{"monthlyoil", ColumnKind::oil},
    Known{"oilprod", ColumnKind::oil},
    Known{"gas", ColumnKind::gas},
    Known{"gasproduction", ColumnKind::gas},
    Known{"gasproduced", ColumnKind::gas},
    Known{"gasvolume", ColumnKind::gas},
    Known{"monthlygas", ColumnKind::gas},
    Known{"gasprod", ColumnKind::gas},
    Known{"water", ColumnKind::water},
    Known{"waterproduction", ColumnKind::water},
    Known{"waterproduced", ColumnKind::water},
    Known{"watervolume", ColumnKind::water},
    Known{"monthlywater", ColumnKind::water},
    Known{"waterprod", ColumnKind::water},
    Known{"wtr", ColumnKind::water},
    Known{"days", ColumnKind::days},
    Known{"daysproduced", ColumnKind::days},
    Known{"daysproducing", ColumnKind::days},
    Known{"producingdays", ColumnKind::days},
    Known{"proddays", ColumnKind::days},
    Known{"daysonproduction", ColumnKind::days},
    Known{"daysonline", ColumnKind::days},
    Known{"well", ColumnKind::well},
    Known{"wellname", ColumnKind::well},
    Known{"lease", ColumnKind::well},
    Known{"leasename", ColumnKind::well},
    Known{"api", ColumnKind::well},
    Known{"apino", ColumnKind::well},
    Known{"apinumber", ColumnKind::well},
    Known{"uwi", ColumnKind::well},
    Known{"entity", ColumnKind::well},
};

// Unit words written after a volume's name ("OIL_BBL", "Gas MCF").
constexpr std::array<std::string_view, 12> kUnitWords = {"bbl", "bbls", "stb", "mbbl", "m3", "sm3",
                                                          "mcf", "mscf", "mmcf", "scf", "cf", "e3m3"};

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '_' || c == '-' || c == '.'; }

// The words are views into the text passed in, which must outlive them. Runs of separators count
// as one: "Oil - Prod." gives "Oil" and "Prod".
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t k = 0;
  while (k < text.size()) {
    while (k < text.size() && isSeparator(text[k])) ++k;
    const std::size_t from = k;
    while (k < text.size() && !isSeparator(text[k])) ++k;
    // After trailing separators the last pass finds nothing, and this test keeps an empty word
    // out.
    if (k > from) words.push_back(text.substr(from, k - from));
  }
  return words;
}

// Joins the first count words, so a caller can leave the last one off; count must not exceed the
// number of words.
std::string keyOf(const std::vector<std::string_view>& words, std::size_t count) {
  std::string key;
  for (std::size_t k = 0; k < count; ++k) {
    for (const char c : words[k]) key += asciiLower(c);
  }
  return key;
}

// The match is exact, not by prefix: "oil" is found, "oilrate" is other. An empty key is other
// too.
ColumnKind kindOf(std::string_view key) {
  for (const Known& known : kNames) {
    if (known.key == key) return known.kind;
  }
  return ColumnKind::other;
}

bool isVolume(ColumnKind kind) { return kind == ColumnKind::oil || kind == ColumnKind::gas || kind == ColumnKind::water; }

}  // namespace

ColumnName columnName(std::string_view header) {
  const NameAndUnit split = splitUnit(header);
  const std::vector<std::string_view> words = wordsOf(split.name);
  ColumnName name;
  name.unit = std::string(split.unit);
  name.kind = kindOf(keyOf(words, words.size()));
  // A known name or a unit already split off settles it. Fewer than two words must also stop here:
  // words.back() needs one, and a name must remain once the unit word is taken away.
  if (name.kind != ColumnKind::other || !split.unit.empty() || words.size() < 2) return name;
  // A unit word after a volume's name.
  const std::string last = keyOf({words.back()}, 1);
  for (const std::string_view unit : kUnitWords) {
    if (last != unit) continue;
    // For "OIL_BBL" the whole key "oilbbl" is unknown, but "bbl" is a unit word and the remaining
    // "oil" is a volume, so the result is oil with the unit "BBL", spelt as in the header.
    const ColumnKind kind = kindOf(keyOf(words, words.size() - 1));
    // Without this test a header such as "Days BBL" would pass as a days column; it stays other,
    // with no unit.
    if (isVolume(kind)) return ColumnName{kind, std::string(words.back())};
  }
  return name;
}

// Full dates and separate month columns share the word "months", so the kind can't be recovered
// from the word.
std::string_view columnKindWord(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::other: return "other";
    case ColumnKind::date: return "months";
    case ColumnKind::month: return "months";
    case ColumnKind::year: return "years";
    case ColumnKind::oil: return "oil";
    case ColumnKind::gas: return "gas";
    case ColumnKind::water: return "water";
    case ColumnKind::days: return "days";
    case ColumnKind::well: return "well";
  }
  return "other";
}

}  // namespace platform
