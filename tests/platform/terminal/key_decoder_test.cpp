/*
 * Checks how bytes from a terminal become keys: characters in UTF-8, control characters and the
 * escape sequences of arrows, editing and function keys. One table of cases is run twice, decoded
 * as a whole and fed byte by byte, and both must give the same keys. A decoder is fed, then asked
 * for keys until it has none; a key only begun stays pending until more bytes complete it or a
 * timeout ends it. Separate tests follow that waiting step by step.
 */
#include "platform/terminal/key_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal/keys.h"
#include "platform/base/utf8.h"

namespace {

using namespace platform;

// The name becomes part of the test's name through the function at the end of the table, so it has
// to be unique and made of letters, digits or underscores.
struct KeysCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

// GoogleTest finds this overload by the argument's type and shows the name in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

class DecodedKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(DecodedKeys, AreTheKeysTheBytesMake) {
  EXPECT_EQ(decodeKeys(GetParam().bytes), GetParam().keys);
}

// Fed one byte at a time, as a slow line delivers them, the same keys come:
// a key begun waits for its rest instead of being cut.
TEST_P(DecodedKeys, AreTheSameFedByteByByte) {
  KeyDecoder decoder;
  std::vector<int> keys;
  for (char byte : GetParam().bytes) {
    decoder.feed(std::string_view(&byte, 1));
    // Asked after each byte, so that a decoder that decides too early is caught: after ESC it must
    // give nothing yet, or the '[A' of an Up key would come as two characters.
    for (int key = 0; decoder.next(key);) keys.push_back(key);
  }
  // The bytes are all in; what still waits is ended by a timeout and asked for again. With ESC [
  // the first call gives nothing, the timeout turns it into kKeyOther, and then nothing is pending
  // and the loop ends.
  for (int key = 0;;) {
    if (decoder.next(key)) {
      keys.push_back(key);
    } else if (decoder.pending()) {
      decoder.timeout();
    } else {
      break;
    }
  }
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_EQ(decoder.consumed(), GetParam().bytes.size());
  EXPECT_FALSE(decoder.hasBytes());
}

const std::string kEsc = "\x1b";

// Modifiers are passed over: [1;5A is a plain Up. An unknown sequence is taken to its final byte
// and gives one kKeyOther, so the 'a' after [200~ is still a letter. With 31 parameter bytes a
// sequence still counts; with 32 it is given up and its 'A' comes as a letter. A broken character
// gives one kReplacementCharacter for its lead and the continuation bytes with it, and the byte
// that cut it short is read afresh, as the 'x' after E6 97.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodedKeys,
    testing::Values(
        KeysCase{"Up", kEsc + "[A", {kKeyUp}}, KeysCase{"Down", kEsc + "[B", {kKeyDown}},
        KeysCase{"Right", kEsc + "[C", {kKeyRight}}, KeysCase{"Left", kEsc + "[D", {kKeyLeft}},
        KeysCase{"UpApplicationMode", kEsc + "OA", {kKeyUp}}, KeysCase{"DownApplicationMode", kEsc + "OB", {kKeyDown}},
        KeysCase{"RightApplicationMode", kEsc + "OC", {kKeyRight}},
        KeysCase{"LeftApplicationMode", kEsc + "OD", {kKeyLeft}},
        KeysCase{"HomeCsiH", kEsc + "[H", {kKeyHome}}, KeysCase{"EndCsiF", kEsc + "[F", {kKeyEnd}},
        KeysCase{"HomeSs3H", kEsc + "OH", {kKeyHome}}, KeysCase{"EndSs3F", kEsc + "OF", {kKeyEnd}},
        KeysCase{"HomeTilde1", kEsc + "[1~", {kKeyHome}}, KeysCase{"EndTilde4", kEsc + "[4~", {kKeyEnd}},
        KeysCase{"HomeTilde7", kEsc + "[7~", {kKeyHome}}, KeysCase{"EndTilde8", kEsc + "[8~", {kKeyEnd}},
        KeysCase{"Insert", kEsc + "[2~", {kKeyInsert}}, KeysCase{"Delete", kEsc + "[3~", {kKeyDelete}},
        KeysCase{"PageUp", kEsc + "[5~", {kKeyPageUp}}, KeysCase{"PageDown", kEsc + "[6~", {kKeyPageDown}},
        KeysCase{"F1Ss3", kEsc + "OP", {kKeyF1}}, KeysCase{"F2Ss3", kEsc + "OQ", {kKeyF2}},
        KeysCase{"F3Ss3", kEsc + "OR", {kKeyF3}}, KeysCase{"F4Ss3", kEsc + "OS", {kKeyF4}},
        KeysCase{"F1Csi", kEsc + "[11~", {kKeyF1}}, KeysCase{"F2Csi", kEsc + "[12~", {kKeyF2}},
        KeysCase{"F3Csi", kEsc + "[13~", {kKeyF3}}, KeysCase{"F4Csi", kEsc + "[14~", {kKeyF4}},
        KeysCase{"F5", kEsc + "[15~", {kKeyF5}}, KeysCase{"F6", kEsc + "[17~", {kKeyF6}},
        KeysCase{"F7", kEsc + "[18~", {kKeyF7}}, KeysCase{"F8", kEsc + "[19~", {kKeyF8}},
        KeysCase{"F9", kEsc + "[20~", {kKeyF9}}, KeysCase{"F10", kEsc + "[21~", {kKeyF10}},
        KeysCase{"F11", kEsc + "[23~", {kKeyF11}}, KeysCase{"F12", kEsc + "[24~", {kKeyF12}},
        KeysCase{"LinuxConsoleF1", kEsc + "[[A", {kKeyF1}}, KeysCase{"LinuxConsoleF5", kEsc + "[[E", {kKeyF5}},
        KeysCase{"LinuxConsoleOther", kEsc + "[[F", {kKeyOther}},
        KeysCase{"KeypadEnter", kEsc + "OM", {kKeyEnter}},
        KeysCase{"CtrlUp", kEsc + "[1;5A", {kKeyUp}}, KeysCase{"ShiftEnd", kEsc + "[1;2F", {kKeyEnd}},
        KeysCase{"CtrlDelete", kEsc + "[3;5~", {kKeyDelete}}, KeysCase{"ShiftF5", kEsc + "[15;2~", {kKeyF5}},
        KeysCase{"UnknownTilde", kEsc + "[99~", {kKeyOther}}, KeysCase{"TildeWithoutNumber", kEsc + "[~", {kKeyOther}},
        KeysCase{"UnknownFinal", kEsc + "[1;5Z", {kKeyOther}}, KeysCase{"UnknownSs3", kEsc + "Ox", {kKeyOther}},
        KeysCase{"UnknownThenLetter", kEsc + "[200~a", {kKeyOther, 'a'}},
        KeysCase{"LowestFinalByte", kEsc + "[@a", {kKeyOther, 'a'}},
        KeysCase{"HighestFinalByte", kEsc + "[~a", {kKeyOther, 'a'}},
        KeysCase{"BelowTheFinalBytesIsAParameter", kEsc + "[?1;2Ca", {kKeyRight, 'a'}},
        KeysCase{"AltLetter", kEsc + "x", {kKeyOther}}, KeysCase{"AltWideCharacter", kEsc + "日a", {kKeyOther, 'a'}},
        KeysCase{"ParametersBeyondTheLongest", kEsc + "[" + std::string(32, '1') + "A", {kKeyOther, 'A'}},
        KeysCase{"ParametersAtTheLongest", kEsc + "[" + std::string(31, '1') + "A", {kKeyUp}},
        KeysCase{"LoneEscape", kEsc, {kKeyEscape}},
        KeysCase{"EscapeEscape", kEsc + kEsc, {kKeyEscape, kKeyEscape}},
        KeysCase{"EscapeThenEnter", kEsc + "\r", {kKeyEscape, kKeyEnter}},
        KeysCase{"EscapeThenRubout", kEsc + "\x7f", {kKeyEscape, kKeyRubout}},
        KeysCase{"EscapeCut", kEsc + "[", {kKeyOther}}, KeysCase{"EscapeCutInParameters", kEsc + "[1;", {kKeyOther}},
        KeysCase{"Ss3Cut", kEsc + "O", {kKeyOther}},
        KeysCase{"Burst", "ab" + kEsc + "[A" + kEsc + "OM\r" + kEsc + "[3~x",
                 {'a', 'b', kKeyUp, kKeyEnter, kKeyEnter, kKeyDelete, 'x'}},
        KeysCase{"Ascii", "Az 9~", {'A', 'z', ' ', '9', '~'}},
        KeysCase{"Nul", std::string("a\0b", 3), {'a', 0, 'b'}},
        KeysCase{"CarriageReturnIsEnter", "\r", {kKeyEnter}}, KeysCase{"LineFeed", "\n", {'\n'}},
        KeysCase{"Tab", "\t", {kKeyTab}}, KeysCase{"Backspace", "\b", {kKeyBackspace}},
        KeysCase{"Rubout", "\x7f", {kKeyRubout}}, KeysCase{"CtrlU", "\x15", {21}},
        KeysCase{"TwoByteCharacter", "é", {0xE9}}, KeysCase{"ThreeByteCharacter", "日本", {0x65E5, 0x672C}},
        KeysCase{"FourByteCharacter", "😀", {0x1F600}},
        KeysCase{"CharacterCutShort", "\xe6\x97", {kReplacementCharacter}},
        KeysCase{"CharacterCutByAscii", "\xe6\x97x", {kReplacementCharacter, 'x'}},
        KeysCase{"StrayContinuation", "\x80x", {kReplacementCharacter, 'x'}},
        KeysCase{"Overlong", "\xc0\xaf", {kReplacementCharacter}},
        KeysCase{"Surrogate", "\xed\xa0\x80", {kReplacementCharacter}},
        KeysCase{"BeyondUnicode", "\xf4\x90\x80\x80", {kReplacementCharacter}},
        KeysCase{"InvalidLead", "\xff\x80\x80\x80" "a", {kReplacementCharacter, 'a'}},
        KeysCase{"CharacterThenEscape", "\xc3" + kEsc + "[A", {kReplacementCharacter, kKeyUp}}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, AKeyBegunWaitsForItsRestUntilTheTimeout) {
  KeyDecoder decoder;
  int key = 0;
  EXPECT_FALSE(decoder.pending());
  decoder.feed("\x1b");
  EXPECT_FALSE(decoder.next(key));
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(decoder.hasBytes());
  decoder.feed("[");
  EXPECT_FALSE(decoder.next(key));
  decoder.feed("8");
  EXPECT_FALSE(decoder.next(key));
  decoder.feed("~");
  ASSERT_TRUE(decoder.next(key));
  EXPECT_EQ(key, kKeyEnd);
  EXPECT_FALSE(decoder.pending());
  EXPECT_FALSE(decoder.hasBytes());

  decoder.feed("\xe6\x97");
  EXPECT_FALSE(decoder.next(key));
  EXPECT_TRUE(decoder.pending());
  // A5 is the last of the three bytes of U+65E5: in hex, E6 carries 6, 97 carries 17 and A5
  // carries 25, joined as 6 << 12 | 17 << 6 | 25.
  decoder.feed("\xa5");
  ASSERT_TRUE(decoder.next(key));
  EXPECT_EQ(key, 0x65E5);
}

TEST(KeyDecoder, ATimeoutEndsOnlyTheKeyThatWaits) {
  KeyDecoder decoder;
  int key = 0;
  decoder.feed("\x1b");
  // Given before any key was asked for, the timeout still holds for the next call.
  decoder.timeout();
  ASSERT_TRUE(decoder.next(key));
  EXPECT_EQ(key, kKeyEscape);
  // The next Escape waits again: the timeout was spent.
  decoder.feed("\x1b");
  EXPECT_FALSE(decoder.next(key));
  // Bytes that come after a timeout but before the key is taken count.
  decoder.timeout();
  decoder.feed("[B");
  ASSERT_TRUE(decoder.next(key));
  EXPECT_EQ(key, kKeyDown);
  // One byte for the lone Escape and three for ESC [ B.
  EXPECT_EQ(decoder.consumed(), 4u);
}

TEST(KeyDecoder, ALongRunOfKeysIsGivenOutWhole) {
  std::string bytes;
  std::vector<int> expected;
  for (int k = 0; k < 5000; ++k) {
    bytes += "a\x1b[B";
    expected.push_back('a');
    expected.push_back(kKeyDown);
  }
  KeyDecoder decoder;
  std::vector<int> keys;
  // Each round above adds 4 bytes and a piece holds 7, so the cuts fall at every place in the
  // pattern in turn. Of the 20000 bytes the last piece gets 1, as substr stops at the end.
  for (size_t at = 0; at < bytes.size(); at += 7) {
    decoder.feed(std::string_view(bytes).substr(at, 7));
    for (int key = 0; decoder.next(key);) keys.push_back(key);
  }
  EXPECT_EQ(keys, expected);
  // The run ends with a whole key, so nothing is left waiting and no timeout is needed.
  EXPECT_EQ(decoder.consumed(), bytes.size());
}

}  // namespace
