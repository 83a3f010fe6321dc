// The keyboard's key decoder from arbitrary bytes: never a crash, never a
// byte lost or given out twice, and the same keys however the bytes are cut
// into the pieces in which they arrive.
//
// The first byte seeds where the rest is cut. Fed in pieces with the keys
// taken after each one, the bytes must give exactly the keys that they give
// fed at once; fed in pieces with a timeout after each (the user stopped
// typing there), every byte must still come out once. Text without ESC and
// without bytes of 0x80 and above comes out byte for byte, CR as Enter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"

namespace {

std::string keysText(const std::vector<int>& keys) {
  std::string text;
  for (const int key : keys) text += std::to_string(key) + " ";
  return text;
}

bool validKey(int key) {
  return (key >= 0 && key < 0xD800) || (key > 0xDFFF && key <= 0x10FFFF) ||
         (key >= platform::kKeyUp && key <= platform::kKeyOther);
}

// Takes every whole key there is.
void drain(platform::KeyDecoder& decoder, std::vector<int>& keys) {
  for (int key; decoder.next(key);) {
    if (!validKey(key)) fuzzing::fail("key decoder", "a key with no meaning: " + std::to_string(key));
    keys.push_back(key);
  }
}

// Cut points from a simple generator seeded by the first byte.
std::vector<size_t> pieces(uint8_t seed, size_t size) {
  std::vector<size_t> lengths;
  uint32_t state = seed * 2654435761u + 1;
  for (size_t at = 0; at < size;) {
    state = state * 1103515245u + 12345u;
    const size_t n = std::min(size - at, size_t{1} + (state >> 16) % 7);
    lengths.push_back(n);
    at += n;
  }
  return lengths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  // At once.
  platform::KeyDecoder whole;
  std::vector<int> atOnce;
  whole.feed(bytes);
  drain(whole, atOnce);
  whole.timeout();
  drain(whole, atOnce);
  if (whole.consumed() != bytes.size() || whole.hasBytes() || whole.pending())
    fuzzing::fail("key decoder", std::to_string(bytes.size()) + " bytes fed, " + std::to_string(whole.consumed()) +
                                     " given out as keys");
  if (platform::decodeKeys(bytes) != atOnce)
    fuzzing::fail("key decoder", "decodeKeys differs from feeding the decoder: " + keysText(atOnce));

  // In pieces, with the keys taken after each.
  const std::vector<size_t> lengths = pieces(data[0], bytes.size());
  platform::KeyDecoder cut;
  std::vector<int> inPieces;
  size_t at = 0;
  for (const size_t n : lengths) {
    cut.feed(bytes.substr(at, n));
    at += n;
    drain(cut, inPieces);
    if (cut.consumed() > at) fuzzing::fail("key decoder", "more bytes given out than fed");
  }
  cut.timeout();
  drain(cut, inPieces);
  if (inPieces != atOnce)
    fuzzing::fail("key decoder", "in pieces: " + keysText(inPieces) + "\nat once: " + keysText(atOnce));

  // In pieces with the user stopping after each.
  platform::KeyDecoder paused;
  std::vector<int> withPauses;
  at = 0;
  for (const size_t n : lengths) {
    paused.feed(bytes.substr(at, n));
    at += n;
    drain(paused, withPauses);
    paused.timeout();
    drain(paused, withPauses);
    if (paused.consumed() != at || paused.pending())
      fuzzing::fail("key decoder", std::to_string(at) + " bytes fed and timed out, " +
                                       std::to_string(paused.consumed()) + " given out as keys");
  }

  // Plain ASCII text, byte for byte.
  bool plain = true;
  for (const char c : bytes) plain = plain && c != '\x1b' && static_cast<unsigned char>(c) < 0x80;
  if (plain) {
    std::vector<int> expected;
    for (const char c : bytes) expected.push_back(c == '\r' ? platform::kKeyEnter : static_cast<unsigned char>(c));
    if (atOnce != expected) fuzzing::fail("key decoder", "plain text changed: " + keysText(atOnce));
    if (withPauses != expected) fuzzing::fail("key decoder", "plain text changed by pauses: " + keysText(withPauses));
  }
  return 0;
}
