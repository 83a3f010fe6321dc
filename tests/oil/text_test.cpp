#include "oil/number_text.h"
#include "oil/print_stream.h"
#include "oil/typed_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scripted_terminal.h"

namespace {

using namespace belko;

using testing_support::InputEnded;
using testing_support::ScriptedConsole;
using testing_support::typed;

struct NumberCase {
  float value;
  const char* text;
};

// Expected texts worked out by hand from the float's exact value (for
// 99999995 the float is 99999992, for 9999999.5 it is 10000000).
TEST(NumberText, SignDigitsAndTrailingBlank) {
  // A text has a blank or a minus in front, one blank behind, at most seven significant digits and
  // no 0 before the point. Whole numbers of more than seven digits go to the E form. So do
  // fractions that need more than seven decimals: .0000125 needs exactly seven and stays plain,
  // while .00000125 would need eight and becomes 1.25E-06.
  const NumberCase cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {90.0f, " 90 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {0.1f, " .1 "},
      {123.456f, " 123.456 "},
      {-1234.5f, "-1234.5 "},
      {1234568.0f, " 1234568 "},
      {12345678.0f, " 1.234568E+07 "},
      {9999999.0f, " 9999999 "},
      {9999999.5f, " 1E+07 "},
      {10000000.0f, " 1E+07 "},
      {99999995.0f, " 9.999999E+07 "},
      {1234567.5f, " 1234568 "},   // an exact half goes up
      {1234566.5f, " 1234567 "},   // up, not to the even digit
      {16777215.0f, " 1.677722E+07 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {0.00000125f, " 1.25E-06 "},
      {0.0000125f, " .0000125 "},
      {0.00000995f, " 9.95E-06 "},
      {1e-7f, " .0000001 "},
      {0.01234567f, " 1.234567E-02 "},
      {1e20f, " 1E+20 "},
      {-1e-10f, "-1E-10 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << "value " << c.value;
  }
}

// A typed "-0", or a negative number too small for a single, is a zero with
// its sign bit set: it shows as 0, without a minus, as text and in pictures.
TEST(NumberText, NegativeZeroShowsAsZero) {
  for (const char* typedZero : {"-0", "-0.0", "-1e-320", "-1e-60"}) {
    const std::optional<float> value = parseNumber(typedZero);
    ASSERT_TRUE(value.has_value()) << typedZero;
    // Proves that a real negative zero reaches the checks below; if parseNumber dropped the sign,
    // they would pass without testing anything. -1e-320 is already subnormal as a double, while
    // -1e-60 vanishes only on the way to a single.
    EXPECT_TRUE(std::signbit(*value)) << typedZero << " keeps its sign bit";
    EXPECT_EQ(numberText(*value), " 0 ") << typedZero;
    EXPECT_EQ(pictureText("####.##", *value), "   0.00") << typedZero;
    EXPECT_EQ(pictureText("####.######", *value), "   0.000000") << typedZero;
  }
}

TEST(NumberText, NoInfinityOrNanReachesTheText) {
  const float infinity = std::numeric_limits<float>::infinity();
  // An infinity is written as the largest single with its sign, and NaN as 0. In a picture that
  // number takes 39 digits before the point, far past the field, hence the percent mark.
  EXPECT_EQ(numberText(infinity), " 3.402823E+38 ");
  EXPECT_EQ(numberText(-infinity), "-3.402823E+38 ");
  EXPECT_EQ(numberText(std::nanf("")), " 0 ");
  EXPECT_EQ(pictureText("####.##", infinity), "%340282346638528859811704183484516925440.00");
}

// Whole numbers below 10^7 take a short way to their text: every one to
// 100,000, a sample of the rest, both signs and the edges against the
// general rule.
TEST(NumberText, AWholeNumberGivesWhatTheGeneralRuleGives) {
  // The edges sit on both sides of 10^7, where the short way ends, and of 2^23, from which on a
  // single can hold no fraction. Halves such as 2.5 must not be mistaken for whole numbers.
  std::vector<float> values = {0.0f, 1.0f, 9999998.0f, 9999999.0f, 1e7f, 10000001.0f, 8388607.0f, 8388608.0f,
                               16777216.0f, 1e20f, 0.5f, 1.5f, 2.5f, 9999999.5f, 1234567.5f, 1e-7f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                               std::nanf("")};
  for (int k = 1; k <= 100000; ++k) values.push_back(static_cast<float>(k));
  // A fixed seed, so a failure comes back on the next run. The distributions may draw other values
  // under another standard library, so nothing may depend on a particular sample.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> whole(100001, 9999999);
  for (int k = 0; k < 100000; ++k) values.push_back(static_cast<float>(whole(random)));
  int mismatches = 0;
  for (const float magnitude : values) {
    for (const float value : {magnitude, -magnitude}) {
      const std::string expected = numberTextByRule(value);
      const std::string actual = numberText(value);
      // The counter moves only on a difference, because && evaluates its right side last. The
      // first ten are described and the rest merely counted, which keeps a broad failure readable.
      if (actual != expected && ++mismatches <= 10) {
        ADD_FAILURE() << "value " << value << "\n  expected \"" << expected << "\"\n  actual   \"" << actual << "\"";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The text written into a caller's room, as a table writes its cells, is
// the general rule's text for floats of every magnitude and both signs (a
// sample of all bit patterns, the longest texts among them) and for the
// edges, so that no text is cut to the room.
TEST(NumberText, TheTextInARoomIsTheGeneralRulesText) {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, 9999999.0f, 1e7f, 0.5f, 9999999.5f, 1e-7f, 1.234567e-7f,
                               1.2345678e7f, -1.2345678e-30f, std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::nanf("")};
  std::mt19937 random(23);
  std::uniform_int_distribution<std::uint32_t> bits;
  // Taking raw bit patterns spreads the sample over the exponents and includes subnormals,
  // infinities and NaNs; drawing evenly by value would give almost nothing but huge numbers.
  for (int k = 0; k < 100000; ++k) values.push_back(std::bit_cast<float>(bits(random)));
  // Eighths below 2.5 million, such as 12.375, add plain decimal texts and exact halves, which
  // random bit patterns seldom give.
  for (int k = 0; k < 20000; ++k) values.push_back(static_cast<float>(bits(random) % 20000000) / 8);
  int mismatches = 0;
  size_t longest = 0;
  for (const float value : values) {
    NumberChars room;
    // The filler makes a returned length that reaches past the written characters show up as # in
    // the comparison.
    room.fill('#');
    const std::string expected = numberTextByRule(value);
    const std::string actual(numberTextIn(room, value));
    longest = std::max(longest, actual.size());
    if (actual != expected && ++mismatches <= 10) {
      ADD_FAILURE() << "value " << value << "\n  expected \"" << expected << "\"\n  actual   \"" << actual << "\"";
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The longest form is 14 characters: sign, seven digits with their point, four for the exponent
  // and the blank. Reaching it proves that the sample tried the room at its fullest.
  EXPECT_EQ(longest, std::string_view("-1.234568E+07 ").size());
}

struct PictureCase {
  const char* picture;
  float value;
  const char* text;
};

TEST(PictureText, RoundedRightAlignedOrMarkedWithPercent) {
  // The value is rounded to the picture's decimals first and measured afterwards, so 9999.99 fits
  // ####.## but 9999.995 becomes 10000.00 and is marked. A minus uses one of the four places
  // before the point: -999.50 fits, -1234.50 does not. A value that rounds to zero loses its
  // minus. An overflowing number is shown in full behind the mark, not cut.
  const PictureCase cases[] = {
      {"####.##", 18.5f, "  18.50"},
      {"####.####", 0.05f, "   0.0500"},
      {"####.######", 1.0f, "   1.000000"},
      {"####.##", 12345.6f, "%12345.60"},
      {"####.##", 9999.995f, "%10000.00"},  // the float is 9999.99512: rounds up past the field
      {"####.##", 9999.99f, "9999.99"},
      {"####.##", -5.0f, "  -5.00"},
      {"####.##", -0.5f, "  -0.50"},
      {"####.##", -999.5f, "-999.50"},
      {"####.##", -1234.5f, "%-1234.50"},
      {"####.##", 0.125f, "   0.13"},  // an exact half goes up
      {"####.##", 0.005f, "   0.00"},  // the float is 0.00499999988
      {"####.##", -0.001f, "   0.00"},
      {"####.####", 0.0f, "   0.0000"},
      {"####.####", 0.06f, "   0.0600"},
      {"####.######", 0.875f, "   0.875000"},
      {"####.##", 1e8f, "%100000000.00"},
  };
  for (const PictureCase& c : cases) {
    EXPECT_EQ(pictureText(c.picture, c.value), c.text) << "picture " << c.picture << ", value " << c.value;
  }
}

// Columns are counted from 0 here; the printer stream shows every blank and
// every line end.
struct ZoneCase {
  int startColumn;
  const char* after;  // the bytes of nextZone and "X"
};

TEST(PrintZones, NextZoneMovesToTheNextFourteenColumnZone) {
  // Zones start at columns 0, 14, 28, 42 and 56. The move goes to the next start strictly after
  // the current column: from 13 that is one blank, from 14 it is fourteen, to column 28.
  const ZoneCase cases[] = {
      {0, "              X"},
      {1, "             X"},
      {13, " X"},
      {14, "              X"},
      {28, "              X"},  // an item ending on a zone boundary is followed by an empty zone
      {55, " X"},
      {56, "\r\nX"},  // zone 6 would not fit in 80 columns
      {69, "\r\nX"},
      {79, "\r\nX"},
  };
  for (const ZoneCase& c : cases) {
    PrintStream printer;
    printer.writeText(std::string(c.startColumn, '.'));
    printer.nextZone();
    printer.writeText("X");
    EXPECT_EQ(printer.bytes(), std::string(c.startColumn, '.') + c.after) << "from column " << c.startColumn;
  }
}

// This is how a table row of the reports begins. The month's seven characters run from column 14
// to 20 counted from 0, and seven blanks lead to 28, which is column 29 counted from 1.
TEST(PrintZones, ALineStartingWithNextZoneHasItsSecondItemAtColumn29) {
  PrintStream printer;
  printer.nextZone();
  printer.writeText("Jan 90 ");
  printer.nextZone();
  printer.writeText("X");
  EXPECT_EQ(printer.bytes(), std::string(14, ' ') + "Jan 90 " + std::string(7, ' ') + "X");
}

// Typed names in zones: an accented letter is one column, a wide East Asian
// character two, as the terminal shows them.
TEST(PrintZones, TypedTextCountsTheColumnsItTakesOnTheScreen) {
  // Counting bytes instead of columns would put the X one column too far left after the first
  // name.
  const std::pair<const char*, std::string> cases[] = {
      {"P\u00e9rez", std::string(9, ' ')},       // 5 columns in 6 bytes
      {"N\u00ba 3", std::string(10, ' ')},        // 4 columns
      {"\u65e5\u672c\u8a9e", std::string(8, ' ')},  // 6 columns in 3 characters
  };
  for (const auto& [name, blanks] : cases) {
    PrintStream printer;
    printer.writeText(name);
    printer.nextZone();
    printer.writeText("X");
    EXPECT_EQ(printer.bytes(), name + blanks + "X") << name;
  }
  // A wide character that would take columns 80 and 81 starts the next line.
  PrintStream printer;
  printer.writeText(std::string(79, '.'));
  printer.writeText("\u65e5");
  EXPECT_EQ(printer.bytes(), std::string(79, '.') + "\r\n\u65e5");
}

struct TabCase {
  int startColumn;
  int target;  // 1-based
  const char* after;
};

TEST(TabTo, BlanksUpToTheColumnOrANewLineFirst) {
  // Start columns count from 0 and targets from 1, so 27 characters already stand at target 28 and
  // need no blank. With 28 characters the target has been passed: the line ends and 27 blanks
  // follow on the next one.
  const TabCase cases[] = {
      {0, 28, "                           X"},
      {27, 28, "X"},
      {26, 28, " X"},
      {28, 28, "\r\n                           X"},
      {0, 1, "X"},
      {5, 1, "\r\nX"},
      // The last column: 79 blanks, then the text in column 80; beyond it
      // is taken as column 80 too.
      {0, 80, "                                                                               X"},
      {0, 200, "                                                                               X"},
      {79, 80, "X"},
      {78, 80, " X"},
  };
  for (const TabCase& c : cases) {
    PrintStream printer;
    printer.writeText(std::string(c.startColumn, '.'));
    printer.tabTo(c.target);
    printer.writeText("X");
    EXPECT_EQ(printer.bytes(), std::string(c.startColumn, '.') + c.after)
        << "from column " << c.startColumn << " to " << c.target;
  }
}

// Column 80 itself: a wide character that ends in it, and a tab stop at it,
// stay on the line, and what follows starts the next one; on the screen and
// on paper alike.
TEST(LastColumn, AWideCharacterEndingInColumn80StaysOnTheLine) {
  ScriptedConsole console;
  PrintStream screen(console.terminal);
  PrintStream printer;
  for (PrintStream* stream : {&screen, &printer}) {
    stream->writeText(std::string(78, '.'));
    stream->writeText("\u65e5");
    // Column 80 means a full line whose end has not been written yet. The end goes out when more
    // text comes or endLine is called; writing it at once would leave a blank row after a
    // following endLine.
    EXPECT_EQ(stream->column(), 80);
    stream->writeText("x");
    stream->endLine();
  }
  EXPECT_EQ(printer.bytes(), std::string(78, '.') + "\u65e5\r\nx\r\n");
  // Text may still be held in the stream; this brings it to the terminal before the rows are read.
  screen.sendLine();
  EXPECT_EQ(console.row(0), std::string(78, '.') + "\u65e5") << console.screen();
  EXPECT_EQ(console.row(1), "x") << console.screen();
  EXPECT_EQ(console.row(2), "") << console.screen();
}

TEST(LastColumn, ATabStopAtColumn80TakesTheTextThereAndTheNextTextGoesOn) {
  ScriptedConsole console;
  PrintStream screen(console.terminal);
  PrintStream printer;
  for (PrintStream* stream : {&screen, &printer}) {
    stream->tabTo(80);
    // column() counts from 0, so the tab stop at 80 is reported as 79 and one character still
    // fits.
    EXPECT_EQ(stream->column(), 79);
    stream->writeText("X");
    EXPECT_EQ(stream->column(), 80);
    stream->writeText("Y");
    stream->endLine();
  }
  EXPECT_EQ(printer.bytes(), std::string(79, ' ') + "X\r\nY\r\n");
  screen.sendLine();
  EXPECT_EQ(console.row(0), std::string(79, ' ') + "X") << console.screen();
  EXPECT_EQ(console.row(1), "Y") << console.screen();
  EXPECT_EQ(console.row(2), "") << console.screen();
}

// Text is moved whole to a new line when it does not fit, as 75 + 6 columns show. On an empty line
// moving it would gain nothing, so 85 characters are broken after 80.
TEST(PrintStreamLines, TextThatDoesNotFitStartsANewLineUnlessTheLineIsEmpty) {
  PrintStream printer;
  printer.writeText(std::string(75, '.'));
  printer.writeText("abcdef");  // 81 columns: on a new line
  EXPECT_EQ(printer.bytes(), std::string(75, '.') + "\r\nabcdef");

  PrintStream fits;
  fits.writeText(std::string(74, '.'));
  fits.writeText("abcdef");  // exactly 80
  fits.endLine();
  fits.writeText("next");
  EXPECT_EQ(fits.bytes(), std::string(74, '.') + "abcdef\r\nnext") << "a full line gets one line end only";

  PrintStream longText;
  longText.writeText(std::string(85, '-'));
  EXPECT_EQ(longText.bytes(), std::string(80, '-') + "\r\n-----");
}

// On an empty line the call gives one line end; after AB it gives two, one to finish the line and
// one for the empty line itself.
TEST(PrintStreamLines, EmptyLineEndsALineThatHoldsTextFirst) {
  PrintStream printer;
  printer.emptyLine();
  printer.writeText("AB");
  printer.emptyLine();
  printer.writeText("C");
  printer.endLine();
  EXPECT_EQ(printer.bytes(), "\r\nAB\r\n\r\nC\r\n");
}

// The two control codes count as no columns, so the zone move after them still writes the full 14
// blanks.
TEST(PrinterSide, ControlCodesGoOutUnchangedAndTakeNoColumn) {
  PrintStream printer;
  printer.writeText("\x1b\x0c");
  printer.nextZone();
  printer.writeText("a");
  printer.endLine();
  printer.writeText("\f");
  printer.endLine();
  EXPECT_EQ(printer.bytes(), "\x1b\x0c" + std::string(14, ' ') + "a\r\n\f\r\n");

  // Delivering empties the stream: the second job holds the word written since, not the first
  // job's bytes again.
  testing_support::RecordingPrinter device;
  EXPECT_TRUE(printer.deliver(device).ok());
  printer.writeText("second");
  EXPECT_TRUE(printer.deliver(device).ok());
  ASSERT_EQ(device.jobs.size(), 2u);
  EXPECT_EQ(device.jobs[0], "\x1b\x0c" + std::string(14, ' ') + "a\r\n\f\r\n");
  EXPECT_EQ(device.jobs[1], "second");
}

// Counted as characters, the two codes would make 81 columns and break the line. They stay at
// column 79, and the y still takes the last place.
TEST(PrinterSide, ControlCodesAtTheEndOfALineDoNotStartANewOne) {
  PrintStream printer;
  printer.writeText(std::string(79, 'x'));
  printer.writeText("\x1b\x0c");
  EXPECT_EQ(printer.column(), 79);
  printer.writeText("y");
  printer.endLine();
  EXPECT_EQ(printer.bytes(), std::string(79, 'x') + "\x1b\x0cy\r\n");
}

TEST(ScreenSide, SameRulesOnTheScreenAndAFullRowIsNotFollowedByABlankOne) {
  ScriptedConsole console;
  PrintStream screen(console.terminal);
  screen.nextZone();
  screen.writeNumber(90);
  screen.nextZone();
  screen.writeUsing("####.##", 18.5f);
  screen.endLine();
  screen.writeText(std::string(80, '='));
  screen.endLine();
  screen.writeText("after");
  screen.sendLine();  // as at the next input: the line so far is on the screen
  // The number 90 takes four columns with its blanks, from 14 to 17, so ten more blanks lead to
  // the zone at 28.
  EXPECT_EQ(console.row(0), std::string(14, ' ') + " 90 " + std::string(10, ' ') + "  18.50") << console.screen();
  EXPECT_EQ(console.row(1), std::string(80, '=')) << console.screen();
  EXPECT_EQ(console.row(2), "after") << console.screen();
}

// Plain text on the screen takes a short way to its columns; the printer
// counts them by the general rule. Both must be at the same column after
// every step, whatever comes: long texts, wide characters, zones and tabs.
TEST(ScreenSide, PlainTextTakesTheColumnsThePrinterCountsForIt) {
  ScriptedConsole console;
  PrintStream screen(console.terminal);
  PrintStream printer;
  std::mt19937 random(13);
  std::uniform_int_distribution<int> step(0, 7);
  // Lengths up to 100 pass the line width, and 0 gives empty text; the tab targets likewise run
  // from 0 to 85, beyond both ends of the valid columns 1 to 80.
  std::uniform_int_distribution<int> length(0, 100);
  std::uniform_int_distribution<int> column(0, 85);
  // The last literal is split because a hex escape takes as many hex digits as follow: c and d
  // would otherwise become part of the escape.
  const std::string others[] = {"日本", "é", "e\u0301", "\x1b", "ab\x07" "cd"};
  std::uniform_int_distribution<size_t> other(0, std::size(others) - 1);
  for (int k = 0; k < 5000; ++k) {
    const int chosen = step(random);
    for (PrintStream* stream : {&screen, &printer}) {
      // Each stream draws from its own copy of the generator, so both get the same length or
      // column. The printer, which comes second, hands its advanced copy back; without that the
      // next step would reuse the numbers drawn here.
      std::mt19937 same = random;  // both streams are given the same step
      switch (chosen) {
        case 0: stream->nextZone(); break;
        case 1: stream->tabTo(column(same)); break;
        case 2: stream->endLine(); break;
        case 3: stream->writeText(others[other(same)]); break;
        case 4: stream->writeNumber(static_cast<float>(length(same)) * 1001); break;
        default: stream->writeText(std::string(static_cast<size_t>(length(same)), 'x')); break;
      }
      if (stream == &printer) random = same;
    }
    // Fatal, because once the columns differ the later steps would differ as a consequence and
    // hide the step that caused it.
    ASSERT_EQ(screen.column(), printer.column()) << "step " << k << " (" << chosen << ")";
  }
}

struct ParseCase {
  const char* line;
  float value;
};

TEST(NumberSyntax, AcceptedLines) {
  // An empty or blank line counts as 0. A value too small for a single, such as 1e-60, is accepted
  // and becomes 0, while 3.4e38 still lies just below the largest single.
  const ParseCase cases[] = {
      {"7", 7},       {"  7  ", 7},         {"\t7", 7},      {"", 0},          {"   ", 0},
      {"-3.5", -3.5}, {"+2", 2},            {".5", 0.5},     {"5.", 5},        {"1e3", 1000},
      {"1E+3", 1000}, {"2.5e-2", 0.025f},   {"-0", 0},       {"0.0", 0},       {"1e-60", 0},
      {"3.4e38", 3.4e38f}, {"0012", 12},
  };
  for (const ParseCase& c : cases) {
    const std::optional<float> value = parseNumber(c.line);
    ASSERT_TRUE(value) << "line \"" << c.line << "\"";
    EXPECT_EQ(*value, c.value) << "line \"" << c.line << "\"";
  }
}

// Short figures take a short way to their value: it must be the value
// of the general way, the single nearest to the text, for every shape a
// figure is typed in (digits about a point, leading zeros, an exponent),
// at the edges of the short way and past them.
TEST(NumberSyntax, EveryFigureHasTheSingleNearestToItsText) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> digitCount(1, 9);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-14, 14);
  std::uniform_int_distribution<int> shape(0, 9);
  for (int k = 0; k < 300000; ++k) {
    std::string digits;
    for (int n = digitCount(random); n > 0; --n) digits += static_cast<char>('0' + digit(random));
    std::string text = digits;
    const int chosen = shape(random);
    if (chosen < 6) text.insert(std::uniform_int_distribution<size_t>(0, digits.size())(random), ".");
    if (chosen >= 4 && chosen < 8) text += "e" + std::to_string(exponent(random));
    float expected = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), expected);
    if (parsed.ec != std::errc{}) continue;  // beyond the single range: the general way's own cases
    const std::optional<float> value = parseNumber(text);
    ASSERT_TRUE(value) << "line \"" << text << "\"";
    ASSERT_EQ(*value, expected) << "line \"" << text << "\"";
    const std::optional<float> negative = parseNumber("-" + text);
    ASSERT_TRUE(negative) << "line \"-" << text << "\"";
    ASSERT_EQ(*negative, -expected) << "line \"-" << text << "\"";
  }
}

TEST(NumberSyntax, RefusedLines) {
  // The whole line must be one decimal number: a comma, a second number or an exponent without
  // digits refuses it. Too large a value is refused too, so 1e39 is not held at the largest single
  // as toSingle would do.
  const char* lines[] = {"abc", "12,5", "12, 5", "1 2", ".", "-", "+", "1e", "1e+", "e5", "1.2.3",
                         "0x10", "inf", "nan", "1e39", "-1e39", "--1", "5-", "1d3", "$5"};
  for (const char* line : lines) EXPECT_FALSE(parseNumber(line)) << "line \"" << line << "\"";
}

struct ItemCase {
  const char* line;
  const char* item;
};

TEST(TextItemSyntax, BlanksDroppedQuotesTakenOffCommaRefused) {
  // Quotes count only when the item starts with one: they keep inner blanks and commas, and the
  // closing one may be left out. A quote inside the item stays. After a closing quote nothing but
  // blanks may follow, so "abc" x is refused.
  const ItemCase cases[] = {
      {"  abc  ", "abc"}, {"3", "3"},         {" 3 ", "3"},      {"3 4", "3 4"},
      {"\" a,b \"", " a,b "}, {"\"abc", "abc"}, {"", ""},        {"\"\"", ""},
      {"ab\"c", "ab\"c"},
  };
  for (const ItemCase& c : cases) {
    const std::optional<std::string> item = parseTextItem(c.line);
    ASSERT_TRUE(item) << "line \"" << c.line << "\"";
    EXPECT_EQ(*item, c.item) << "line \"" << c.line << "\"";
  }
  for (const char* line : {"a,b", "3, 4", ",", "\"abc\" x"}) {
    EXPECT_FALSE(parseTextItem(line)) << "line \"" << line << "\"";
  }
}

// The three inputs at the console: what is taken and what the screen shows.
struct InputCase {
  const char* keys;
  const char* row0;
  const char* row1;
  const char* row2;
};

TEST(NumericInput, RefusedLinesGetRedoFromStartAndThePromptAgain) {
  // In the last case the blank typed after the 7 is missing from the expected row, because row()
  // gives the text without trailing blanks.
  const InputCase cases[] = {
      {"abc\n7\n", "Select abc", "Redo from start", "Select 7"},
      {"12,5\n7\n", "Select 12,5", "Redo from start", "Select 7"},
      {" 7 \n", "Select  7", "", ""},
  };
  for (const InputCase& c : cases) {
    ScriptedConsole console{typed(c.keys)};
    Console belko(console.terminal);
    // The last argument decides whether a question mark and a blank follow the prompt; with false
    // the typed text comes right after it.
    EXPECT_EQ(belko.inputNumber({"number"}, "Select ", false), 7.0f) << c.keys;
    EXPECT_EQ(console.row(0), c.row0) << console.screen();
    EXPECT_EQ(console.row(1), c.row1) << console.screen();
    EXPECT_EQ(console.row(2), c.row2) << console.screen();
  }
}

TEST(NumericInput, EnterAloneIsZero) {
  ScriptedConsole console{typed("\n")};
  Console belko(console.terminal);
  EXPECT_EQ(belko.inputNumber({"number"}, "Select ", false), 0.0f);
  EXPECT_EQ(console.terminal.row(), 1);
}

TEST(NumericInput, AnEmptyPromptAsksWithTheMarkAloneAgain) {
  ScriptedConsole console{typed("x\n50\n")};
  Console belko(console.terminal);
  // This text is written ahead of the input and is not part of its prompt. After a refused line
  // inputNumber repeats only what it was given, here an empty prompt and the mark.
  belko.screen().writeText("Enter data point ");
  belko.screen().writeNumber(1);
  EXPECT_EQ(belko.inputNumber({"number"}, "", true), 50.0f);
  EXPECT_EQ(console.row(0), "Enter data point  1 ? x") << console.screen();
  EXPECT_EQ(console.row(1), "Redo from start") << console.screen();
  EXPECT_EQ(console.row(2), "? 50") << console.screen();
}

TEST(NumericInput, ACallersRefusalShowsItsReasonAndThePromptAgain) {
  ScriptedConsole console{typed("-4\n4\n")};
  Console belko(console.terminal);
  // An empty reason means the number is accepted. The callback gets a parsed float, so it judges
  // the value and not the typing; its view must point at text that lives on after the return, as
  // literals do.
  const Console::Refusal negative = [](float value) -> std::string_view { return value < 0 ? "Not below 0" : ""; };
  EXPECT_EQ(belko.inputNumber({"number"}, "N ", false, negative), 4.0f);
  EXPECT_EQ(console.row(0), "N -4") << console.screen();
  EXPECT_EQ(console.row(1), "Not below 0") << console.screen();
  EXPECT_EQ(console.row(2), "N 4") << console.screen();
}

TEST(LineInput, TakesTheLineExactlyAsTyped) {
  // Blanks, commas and the empty line come back untouched, unlike in inputText, which trims blanks
  // and refuses a comma.
  const char* lines[] = {" 0", "0 ", "a, b", "  ", ""};
  for (const char* line : lines) {
    ScriptedConsole console{typed(std::string(line) + "\n")};
    Console belko(console.terminal);
    EXPECT_EQ(belko.inputLine({"line"}, "Enter Operator  "), line);
    EXPECT_EQ(console.terminal.row(), 1) << "the cursor goes to the next line";
  }
}

TEST(TextInput, CommaOutsideQuotesGetsRedoFromStart) {
  // In the second line the quotes let the comma through, and the blanks outside them are dropped
  // from the result though the screen still shows the one in front.
  ScriptedConsole console{typed("3, 4\n \"3, 4\" \n")};
  Console belko(console.terminal);
  EXPECT_EQ(belko.inputText({"text"}, "     Select  "), "3, 4");
  EXPECT_EQ(console.row(0), "     Select  3, 4") << console.screen();
  EXPECT_EQ(console.row(1), "Redo from start") << console.screen();
  EXPECT_EQ(console.row(2), "     Select   \"3, 4\"") << console.screen();
}

TEST(AwaitKey, AnArrowKeyIsTakenWholeAndNothingOfItReachesTheNextInput) {
  ScriptedConsole console{{platform::kKeyUp}};
  console.keys.add({platform::kKeyF5});
  console.keys.add(typed("x\n"));
  Console belko(console.terminal);
  // One call must use up one key, however many characters the terminal sends for it. Leftovers of
  // the arrow key or F5 would turn up in the line read below, and the final call, which must find
  // no input, shows that nothing remains.
  belko.awaitKey({"key"});
  belko.awaitKey({"key"});
  EXPECT_EQ(belko.inputLine({"line"}, ""), "x");
  EXPECT_THROW(belko.awaitKey({"key"}), InputEnded);
}

TEST(ClearConsole, EmptiesTheScreenAndHomesTheCursor) {
  ScriptedConsole console;
  Console belko(console.terminal);
  belko.screen().writeText("text");
  belko.screen().endLine();
  belko.screen().writeText("more");
  belko.clearConsole();
  // screen() ends each of its 25 rows with a line end, so this text means that all rows are empty,
  // with no trace of the unfinished "more".
  EXPECT_EQ(console.screen(), std::string(25, '\n'));
  EXPECT_EQ(console.terminal.row(), 0);
  EXPECT_EQ(console.terminal.column(), 0);
  // The stream keeps its own column apart from the terminal's cursor. If it were not reset too,
  // the next zone or tab would be counted from the end of "more".
  EXPECT_EQ(belko.screen().column(), 0);
}

}  // namespace
