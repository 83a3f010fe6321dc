/*
 * Makes folders under /tmp, removes them when their TempFolder is destroyed, and reads files back
 * whole.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace testing_support {

std::string makeTemporaryFolder(const std::string& prefix) {
  const std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy ended by a NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return ::mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

TempFolder::TempFolder(const std::string& prefix) : path_(makeTemporaryFolder(prefix)) {}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // With an error code to fill, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testing_support
