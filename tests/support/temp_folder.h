#pragma once

#include <string>

// Files for tests and benches on POSIX: a folder of their own, and a file's
// bytes read back.

namespace testing_support {

// A new, empty folder of the caller's own, /tmp/<prefix>-XXXXXX (mkdtemp);
// "" when none can be made.
std::string makeTemporaryFolder(const std::string& prefix);

// A folder of the test's own, gone with all in it when the test ends,
// however it ends (short of a kill).
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "tarvo-belko-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // "" when it could not be made.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file's bytes as they are; "" when it cannot be read.
std::string readAll(const std::string& path);

}  // namespace testing_support
