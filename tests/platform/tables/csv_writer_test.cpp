#include "platform/tables/csv_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/tables/shortest_number.h"
#include "tests/support/any_numbers.h"

namespace {

TEST(CsvWriter, QuotesAFieldOnlyWhereItHoldsASeparatorAQuoteOrALineEnd) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Acme Gas", "Acme Gas"},
      {"", ""},
      {"Acme Gas, Inc.", "\"Acme Gas, Inc.\""},
      {"the \"Jones\" lease", "\"the \"\"Jones\"\" lease\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\nfeed", "\"line\nfeed\""},
      {"semi;colon", "semi;colon"},
      // Blanks at an end are quoted, so that reading the file keeps them.
      {" blanks kept ", "\" blanks kept \""},
      {"   ", "\"   \""},
      {"Höhe °F", "Höhe °F"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(platform::csvField(text), field) << text;
}

TEST(CsvWriter, SetsDownARecordOfTextsNumbersAndCountsEndedByCrLf) {
  std::ostringstream out;
  platform::CsvWriter csv(out);
  csv.text("pass").count(1).number(3014.65).number(0.1f).empty().text("a,b").end();
  csv.count(-12).end();
  csv.end();
  csv.number(std::nan("")).number(std::numeric_limits<double>::infinity()).number(-0.0).end();
  EXPECT_EQ(out.str(), "pass,1,3014.65,0.1,,\"a,b\"\r\n-12\r\n\r\n,,0\r\n");
}

// The writer's numbers are the bytes shortestFixed gives, for doubles and
// singles of every size, so that no CSV byte changes with the writer.
TEST(CsvWriter, WritesEveryNumberAsShortestFixedDoes) {
  std::mt19937_64 random(29);
  for (int k = 0; k < 20000; ++k) {
    const auto [bits, wide, narrow] = testing_support::anyNumbers(random);
    std::ostringstream out;
    platform::CsvWriter csv(out);
    csv.number(wide).number(narrow).end();
    const std::string expected = (std::isfinite(wide) ? platform::shortestFixed(wide) : "") + "," +
                                 (std::isfinite(narrow) ? platform::shortestFixed(narrow) : "") + "\r\n";
    ASSERT_EQ(out.str(), expected) << wide << " " << narrow;
  }
}

TEST(CsvWriter, WritesNumbersAtEveryPlaceOfThePoint) {
  const std::vector<std::pair<double, std::string>> doubles = {
      {1, "1"},         {10, "10"},       {12.5, "12.5"},         {0.125, "0.125"},
      {-1234.5, "-1234.5"}, {1e21, "1000000000000000000000"}, {5e-324, std::string("0.") + std::string(323, '0') + "5"},
      {std::numeric_limits<double>::max(), "17976931348623157" + std::string(292, '0')},
  };
  for (const auto& [value, text] : doubles) {
    std::string line;
    platform::appendShortestNumber(line, value);
    EXPECT_EQ(line, text) << value;
  }
  std::string line = "x=";
  platform::appendShortestNumber(line, 3.4028235e38f);
  EXPECT_EQ(line, "x=340282350000000000000000000000000000000");
}

// A writer that gathers sends its records ended so far, together, once they
// fill the gathering, at flush() and when it goes, and never a record not
// ended: the same bytes as one that sends each record at its end.
TEST(CsvWriter, AGatheringWriterSendsWholeRecordsOnlyAndTheSameBytes) {
  std::ostringstream each, gathered;
  {
    platform::CsvWriter one(each);
    platform::CsvWriter many(gathered, 64);
    auto record = [&](int k) {
      for (platform::CsvWriter* csv : {&one, &many}) {
        csv->count(k).text("a, \"b\"").number(k / 8.0).empty().number(static_cast<float>(k) / 3).end();
      }
    };
    record(1);
    EXPECT_EQ(gathered.str(), "") << "gathered, not yet sent";
    record(2);
    record(3);
    ASSERT_GE(each.str().size(), 64u);
    EXPECT_EQ(gathered.str(), each.str()) << "sent once the gathering is full";
    record(4);
    const std::string sent = each.str();
    one.text("begun").count(5);
    many.text("begun").count(5);
    many.flush();
    EXPECT_EQ(gathered.str(), sent) << "sent at flush, the record begun left out";
    one.end();
    many.end();
    record(6);
    one.text("the last, not ended");
    many.text("the last, not ended");
  }
  EXPECT_EQ(gathered.str(), each.str()) << "sent when the writer goes, the record not ended left out";
  EXPECT_EQ(gathered.str().find("not ended"), std::string::npos);
  // A record longer than many gatherings is set down whole.
  std::ostringstream out;
  {
    platform::CsvWriter csv(out, 8);
    csv.text(std::string(5000, 'x')).number(1e300).number(-5e-324).end();
  }
  EXPECT_EQ(out.str(), std::string(5000, 'x') + "," + platform::shortestFixed(1e300) + "," +
                           platform::shortestFixed(-5e-324) + "\r\n");
}

}  // namespace
