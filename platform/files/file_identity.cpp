/*
 * Decides whether two path strings lead to one file, and whether a path is free or holds a regular
 * file. Existing files are compared through the file system; for two missing ones, links are
 * resolved first, then the last names and the parent folders are compared.
 */
#include "platform/files/file_identity.h"

#include <filesystem>
#include <system_error>

#include "platform/base/files.h"
#include "platform/files/scratch_file.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The path a symbolic link that points nowhere (yet) would make, followed
// as far as the links go.
fs::path followed(fs::path path) {
  // The bound ends a loop of links, which would otherwise be followed forever.
  for (int links = 0; links < 40; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return path;
    // A relative target counts from the link's own folder: /a/b pointing to c.txt gives /a/c.txt.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

}  // namespace

bool sameFile(const std::string& firstName, const std::string& secondName) {
  const fs::path first = filePath(firstName), second = filePath(secondName);
  std::error_code error;
  const bool firstThere = fs::exists(first, error);
  const bool secondThere = fs::exists(second, error);
  if (firstThere && secondThere) {
    const bool same = fs::equivalent(first, second, error);
    // A comparison that fails counts as different files.
    return same && !error;
  }
  if (firstThere || secondThere) return false;
  // Neither is there: the same name in the same folder.
  const fs::path a = fs::absolute(followed(first), error);
  const fs::path b = fs::absolute(followed(second), error);
  if (!sameNameHere(a.filename(), b.filename())) return false;
  const fs::path folderA = a.parent_path();
  const fs::path folderB = b.parent_path();
  if (fs::exists(folderA, error) && fs::exists(folderB, error)) {
    const bool same = fs::equivalent(folderA, folderB, error);
    return same && !error;
  }
  // With a folder missing, only spelling is left: /new/./d and /new/d agree.
  return sameNameHere(folderA.lexically_normal(), folderB.lexically_normal());
}

bool fileOrNothing(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(filePath(path), error);
  // The status follows links, so a link to a device gives false.
  return !fs::exists(status) || fs::is_regular_file(status);
}

}  // namespace platform
