/*
 * Writes a session as the ordered answers to a dialogue's questions, which Script::bytes() joins
 * into the text to be piped. A typical answer is made first, then passed through answer() or
 * key(), which swap about one in ten. A swap does not change the script's own branches: what
 * follows is still written for the typical answer. The draws share one engine, so adding, dropping
 * or reordering a draw changes the rest of the script for the same seed.
 */
#pragma once

// Random but plausible piped sessions for both programs: a typical dialogue
// with answers swapped for awkward ones at random (letters, empty lines, very
// long lines, NUL bytes, invalid UTF-8, huge and tiny numbers), and a random
// tail. The same seed always gives the same scripts.
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace session_scripts {

// One session's script: its lines (a single-key answer is a line of its
// own here, written without a line end).
struct Script {
  // Parallel to isKey: entry k of both describes one answer, so they must grow together, as line()
  // and key() make them.
  std::vector<std::string> lines;
  std::vector<bool> isKey;
  void line(std::string text) { lines.push_back(std::move(text)), isKey.push_back(false); }
  void key(char k) { lines.push_back(std::string(1, k)), isKey.push_back(true); }
  // line("12"), key('y'), line("") give "12\ny\n": a key runs straight into whatever follows it.
  std::string bytes() const {
    std::string all;
    for (size_t k = 0; k < lines.size(); ++k) all += lines[k] + (isKey[k] ? "" : "\n");
    return all;
  }
};

class Randomness {
 public:
  explicit Randomness(unsigned seed) : engine_(seed) {}
  // The distribution includes both its bounds, hence n - 1: below(3) gives 0, 1 or 2. n must be at
  // least 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
  double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }
  // A small negative draw can round to a signed zero: -0.0003 with 3 decimals becomes "-0.000".
  std::string number(double low, double high, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, between(low, high));
    return text;
  }

  // An answer that a prompt is not made for.
  std::string awkward() {
    static const char* const kAnswers[] = {
        "", "abc", "nan", "inf", "-inf", "NaN", "1e308", "-1e308", "1e-320", "-1e-320", "-0", "1e39", "-1e39",
        "1,5", "\"quoted\"", "\"", "'", "   ", "0", "-1", "99999999", "3.9", "1e5", "0.0", ".", "-", "+",
        "1e", "Pérez Hermanos", "Nº 3", "日本語abc", "12abc", "\t7",
    };
    // Values 3 to 5 share the default, so the table is used half the time and each special case
    // one time in six.
    switch (below(6)) {
      case 0: return std::string(100000, "x7 "[below(3)]);
      // The length keeps the NUL and what follows it. The literal is split because "\034" would be
      // read as a single octal escape.
      case 1: return std::string("12\0" "34", 5);
      case 2: return "\xff\xfe\xc3(\x80";
      default: return kAnswers[below(static_cast<int>(std::size(kAnswers)))];
    }
  }

  // The typical text is already drawn by the caller, so its draws are spent even when it is
  // swapped.
  std::string answer(std::string typical) { return chance(0.1) ? awkward() : typical; }
  char key(char typical) {
    // The array ends in a NUL of its own, which sizeof - 1 keeps out of the choice.
    static const char kKeys[] = "yYnN123 0\x1b\x7f";
    return chance(0.1) ? kKeys[below(sizeof kKeys - 1)] : typical;
  }

  // Keys and lines at random after the dialogue's typical road.
  void tail(Script& script) {
    const int count = below(30);
    for (int k = 0; k < count; ++k) {
      if (chance(0.3)) script.key(key('y'));
      else script.line(chance(0.5) ? awkward() : number(-10, 5000, below(3)));
    }
  }

 private:
  std::mt19937 engine_;
};

// With `printChance` above 0 the graph and print questions are answered "y"
// that often; at 0 the scripts are as they always were.
Script tarvoSession(Randomness& r, double printChance = 0) {
  Script s;
  s.key(r.key(' '));
  s.key(r.key(' '));
  for (const char* text : {"Acme Gas", "Smith #1", "Section 12", "Reeves", "Texas"}) s.line(r.answer(text));
  const bool tubing = r.chance(0.5);
  s.key(r.key(tubing ? '2' : '1'));
  // No draw is made here without tubing. About a quarter of the sessions get liquids, and with
  // them two more lines for each point.
  const bool liquids = tubing && r.chance(0.5);
  if (tubing) s.key(r.key(liquids ? 'y' : 'n'));
  s.line(r.answer(r.number(2000, 12000, 0)));
  s.line(r.answer(r.number(120, 300, 0)));
  s.line(r.answer("14.65"));
  const int points = 2 + r.below(4);
  s.line(r.answer(std::to_string(points)));
  // Stays positive: at most four drops of up to 600 come before the last of five points, so even a
  // start of 2500 leaves about 100.
  double pressure = r.between(2500, 5000);
  double produced = 0;
  for (int p = 0; p < points; ++p) {
    s.line(r.answer(std::to_string(static_cast<int>(pressure))));
    s.line(r.answer(r.number(50, 110, 0)));
    s.line(r.answer(std::to_string(static_cast<long>(produced))));
    s.line(r.answer(r.number(0.58, 0.9, 2)));
    if (liquids) {
      s.line(r.answer(r.number(30, 60, 0)));
      s.line(r.answer(r.number(5000, 80000, 0)));
    }
    pressure -= r.between(100, 600);
    produced += r.between(1e5, 2e6);
  }
  const int passes = r.below(3);
  for (int p = 0; p < passes; ++p) {
    s.line(r.answer(r.number(5, 400, 0)));
    s.line(r.answer(r.number(0, 800, 0)));
    // The two branches draw differently, so a printChance of 0 must keep to its own one for a seed
    // to give the same script. A graph answered "y" is followed by one more key.
    if (printChance > 0) {
      s.key(r.key('n'));
      s.key(r.key('n'));
      const bool graph = r.chance(printChance);
      s.key(r.key(graph ? 'y' : 'n'));
      if (graph) s.key(r.key(' '));
      s.key(r.key(r.chance(printChance) ? 'y' : 'n'));
    } else {
      for (int k = 0; k < 4; ++k) s.key(r.key('n'));
    }
  }
  if (r.chance(0.5)) s.line("0");
  r.tail(s);
  return s;
}

Script belkoSession(Randomness& r, double printChance = 0) {
  static const char* const kMonths[] = {"JAN", "feb", "MAR", "apr", "MAY", "jun", "JUL", "aug", "SEP", "oct", "NOV", "dec"};
  Script s;
  s.key(r.key('a'));
  s.key(r.key('b'));
  s.line(r.answer("Acme Oil"));
  s.line(r.answer("Smith #1"));
  s.line(r.answer(kMonths[r.below(12)]));
  s.line(r.answer(std::to_string(80 + r.below(20))));
  s.line(r.answer(r.number(10, 40, 2)));
  s.line(r.answer(r.number(-0.05, 0.1, 3)));
  s.line(r.answer(r.number(0, 0.1, 3)));
  s.line(r.answer(r.number(200, 3000, 0)));
  s.line(r.answer(r.number(0, 0.08, 3)));
  s.line(r.answer(r.number(0.5, 1, 3)));
  s.line(r.answer(r.number(0.2, 1, 2)));
  s.line(r.answer(r.number(0, 0.15, 2)));
  const int points = 2 + r.below(6);
  s.line(r.answer(std::to_string(points)));
  // Each point is 80 to 100 percent of the one before, so the typical figures do not rise; over
  // seven points 500 falls to 131 at the lowest.
  double barrels = r.between(500, 3000);
  for (int p = 0; p < points; ++p) {
    s.line(r.answer(std::to_string(static_cast<int>(barrels))));
    barrels *= r.between(0.8, 1.0);
  }
  const int projections = r.below(4);
  for (int p = 0; p < projections; ++p) {
    const int choice = 1 + r.below(3);
    s.line(r.answer(std::to_string(choice)));
    if (choice == 3) s.line(r.answer(std::to_string(r.below(3))));
    else s.line(r.answer(std::to_string(1 + r.below(60))));
    // The test for 0 comes first so that no draw is spent on printChance when printing is off.
    if (printChance > 0 && r.chance(printChance)) s.line(r.answer(r.chance(0.5) ? "Y" : "y"));
    else s.line(r.answer(r.chance(0.5) ? "N" : ""));
    if (r.chance(0.5)) {
      s.line(r.answer(std::to_string(1 + r.below(8))));
      s.line(r.answer(r.number(0, 2, 2)));
    }
    s.line(r.answer("n"));
  }
  if (r.chance(0.5)) s.line("0");
  r.tail(s);
  return s;
}

}  // namespace session_scripts
