#include "platform/terminal/script_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/keys.h"

namespace platform {
namespace {

// A script that arrives in the pieces given, then ends; a piece "" is a
// wait that found nothing in time.
class Pieces : public ScriptSource {
 public:
  explicit Pieces(std::vector<std::string> pieces) : pieces_(pieces.begin(), pieces.end()) {}
  Read readMore(std::string& bytes, int milliseconds) override {
    ++reads;
    if (milliseconds < 0) ++unlimitedReads;
    if (pieces_.empty()) return Read::kEnded;
    const std::string piece = pieces_.front();
    pieces_.pop_front();
    if (piece.empty()) return Read::kNothingYet;
    bytes += piece;
    return Read::kSome;
  }
  int reads = 0;
  int unlimitedReads = 0;

 private:
  std::deque<std::string> pieces_;
};

TEST(ScriptReader, LinesWithoutTheirEndsWhateverThePieces) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {{"one\ntwo\n"}, {"one", "two"}},
      {{"on", "e\r", "\ntw", "o"}, {"one", "two"}},    // cut anywhere; CR LF; a last line without its end
      {{"\n\n"}, {"", ""}},                             // empty lines are lines
      {{"a\rb\n"}, {"a\rb"}},                           // a CR inside the line stays
      {{"", "x\n"}, {"x"}},                             // nothing in time is not the end
      {{}, {}},
  };
  for (const Case& c : cases) {
    Pieces source(c.pieces);
    ScriptReader reader(source);
    std::vector<std::string> lines;
    while (std::optional<std::string> line = reader.readLine()) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.pieces);
    EXPECT_FALSE(reader.readLine().has_value()) << "the end is told again";
    EXPECT_FALSE(reader.readKey().has_value());
  }
}

TEST(ScriptReader, KeysAreBytesAndALineEndIsEnter) {
  Pieces source({"a\n", "\xC3\xA9"});
  ScriptReader reader(source);
  std::vector<int> keys;
  while (std::optional<int> key = reader.readKey()) keys.push_back(*key);
  EXPECT_EQ(keys, (std::vector<int>{'a', kKeyEnter, 0xC3, 0xA9}));
}

TEST(ScriptReader, KeysAndLinesTakeFromTheSameBytesInOrder) {
  Pieces source({"yname\nn"});
  ScriptReader reader(source);
  EXPECT_EQ(reader.readKey(), 'y');
  EXPECT_EQ(reader.readLine(), "name");
  EXPECT_EQ(reader.readKey(), 'n');
  EXPECT_EQ(reader.readKey(), std::nullopt);
}

TEST(ScriptReader, KeyWaitingWaitsOnlyTheTimeAndSeesTheEnd) {
  Pieces source({"", "k"});
  ScriptReader reader(source);
  EXPECT_FALSE(reader.keyWaiting(10));  // nothing in time
  EXPECT_TRUE(reader.keyWaiting(10));
  EXPECT_TRUE(reader.keyWaiting(10));   // still there: not taken
  EXPECT_EQ(source.unlimitedReads, 0);
  EXPECT_EQ(reader.readKey(), 'k');
  EXPECT_FALSE(reader.keyWaiting(10));  // the end found
  EXPECT_TRUE(reader.keyWaiting(10));   // and then told at once: the read says so
  EXPECT_EQ(reader.readKey(), std::nullopt);
}

TEST(ScriptReader, BytesKeptMeanwhileComeFirst) {
  Pieces source({"rest\n"});
  ScriptReader reader(source);
  reader.keep("typed ");
  EXPECT_EQ(reader.readLine(), "typed rest");
}

TEST(ScriptReader, ALongScriptIsReadInOnePassOverItsBytes) {
  // A million one-byte keys in pieces of 4096: reading stays linear (a
  // reader that moves the rest at every byte takes minutes here).
  std::vector<std::string> pieces(245, std::string(4096, 'x'));
  Pieces source(pieces);
  ScriptReader reader(source);
  long count = 0;
  while (reader.readKey()) ++count;
  EXPECT_EQ(count, 245L * 4096L);
}

}  // namespace
}  // namespace platform
