// Replays a corpus through a dialogue target and tells which screens it
// reaches: corpus_reach EXPECTED INPUT... where EXPECTED holds one text a
// line (a line starting with "#" is a comment) that some screen row must
// contain, and each INPUT is a file or a folder of inputs. Prints every
// text that no row held and fails when there is one. With REACH_SLOW=ms set
// it also names every input that takes longer than that.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto started = std::chrono::steady_clock::now();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  static const char* slow = std::getenv("REACH_SLOW");
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  if (slow != nullptr && took > std::atol(slow)) std::printf("slow: %s %ld ms\n", path.c_str(), static_cast<long>(took));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s EXPECTED INPUT...\n", argv[0]);
    return 2;
  }
  std::unordered_set<std::string> rows;
  fuzzing::recordScreenRows(&rows);
  size_t inputs = 0;
  for (int k = 2; k < argc; ++k) {
    const std::filesystem::path path(argv[k]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) replay(entry.path()), ++inputs;
      }
    } else {
      replay(path), ++inputs;
    }
  }
  std::ifstream expected(argv[1]);
  int missing = 0, texts = 0;
  for (std::string text; std::getline(expected, text);) {
    if (text.empty() || text[0] == '#') continue;
    ++texts;
    bool seen = false;
    for (const std::string& row : rows) {
      if (row.find(text) != std::string::npos) {
        seen = true;
        break;
      }
    }
    if (!seen) {
      std::printf("not reached: %s\n", text.c_str());
      ++missing;
    }
  }
  std::printf("%zu inputs reach %d of %d screens' texts\n", inputs, texts - missing, texts);
  return missing == 0 ? 0 : 1;
}
