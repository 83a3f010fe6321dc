#include "platform/files/replacing_file.h"

#include "platform/base/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <stdio.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string reasonOf(const std::error_code& error) { return error.message(); }

// The files not yet put in place: their temporaries are removed on exit(),
// which does not unwind the stack (the end of a script's input).
std::vector<ReplacingFile*>& openFiles() {
  static std::vector<ReplacingFile*> files;
  return files;
}

// The temporaries' names where a signal handler can reach them: fixed
// buffers, a name whose first character is 0 being none.
constexpr int kSignalSlots = 8;
constexpr std::size_t kSlotLength = 4096;
fs::path::value_type g_signalSlots[kSignalSlots][kSlotLength];

int takeSignalSlot(const fs::path& temporary) {
  const fs::path::string_type& name = temporary.native();
  if (name.size() >= kSlotLength) return -1;
  for (int slot = 0; slot < kSignalSlots; ++slot) {
    if (g_signalSlots[slot][0] != 0) continue;
    std::copy(name.begin(), name.end(), g_signalSlots[slot]);
    g_signalSlots[slot][name.size()] = 0;
    return slot;
  }
  return -1;
}

void removeTemporaries() {
  while (!openFiles().empty()) delete openFiles().back();
}

}  // namespace

void removeTemporariesOnSignal() {
  for (int slot = 0; slot < kSignalSlots; ++slot) {
    if (g_signalSlots[slot][0] == 0) continue;
#ifdef _WIN32
    ::_wremove(g_signalSlots[slot]);
#else
    ::unlink(g_signalSlots[slot]);
#endif
    g_signalSlots[slot][0] = 0;
  }
}

// The null device takes tables to throw them away.
static bool isNullDevice(const std::string& path) {
#ifdef _WIN32
  std::string name = path;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "NUL" || name == "NUL:" || name == "\\\\.\\NUL";
#else
  std::error_code error;
  const fs::path resolved = fs::canonical(filePath(path), error);
  return !error && resolved == "/dev/null";
#endif
}

Status checkReplaceable(const std::string& path) {
  if (isNullDevice(path)) return {};
  std::error_code error;
  const fs::file_status status = fs::status(filePath(path), error);
  if (status.type() == fs::file_type::not_found) {
    const fs::path folder = filePath(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) return Failure{"its folder is not there"};
    return {};
  }
  if (error) return Failure{reasonOf(error)};
  if (status.type() == fs::file_type::directory) return Failure{"it is a folder"};
  if (status.type() != fs::file_type::regular) return Failure{"it is not a regular file (a FIFO, a device or a socket)"};
  // Opened to add to, and closed: nothing of it changes, but a file that
  // may not be written is told now.
  std::ofstream probe(filePath(path), std::ios::binary | std::ios::app);
  if (!probe) return Failure{std::strerror(errno)};
  return {};
}

ReplacingFile::ReplacingFile(std::string path, fs::path target, fs::path temporary)
    : path_(std::move(path)), target_(std::move(target)), temporary_(std::move(temporary)) {}

Result<std::unique_ptr<ReplacingFile>> ReplacingFile::open(const std::string& path) {
  if (Status usable = checkReplaceable(path); !usable) return usable.failure();
  std::error_code error;
  fs::path target = filePath(path);
  if (isNullDevice(path)) {
    // Nothing to keep whole: written to as it is.
    std::unique_ptr<ReplacingFile> file(new ReplacingFile(path, target, {}));
    file->stream_.open(target, std::ios::binary);
    file->direct_ = true;
    if (!file->stream_) return Failure{std::strerror(errno)};
    return file;
  }
  // A symlink stays one: the file it points to is replaced.
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::canonical(target, error);
    if (error) return Failure{reasonOf(error)};
  }
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned tag = random();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", tag);
    fs::path temporary = target;
    temporary.replace_filename(fs::path(target.filename()).concat(std::string(".") + hex + ".tmp"));
    if (fs::exists(temporary, error)) continue;
    std::unique_ptr<ReplacingFile> file(new ReplacingFile(path, target, temporary));
    // The list first, so that it outlives the handler that empties it.
    static const bool registered = (openFiles(), std::atexit(removeTemporaries) == 0);
    (void)registered;
    openFiles().push_back(file.get());
    file->slot_ = takeSignalSlot(temporary);
    file->stream_.open(temporary, std::ios::binary | std::ios::trunc);
    if (!file->stream_) {
      return Failure{"no file can be made in its folder: " + std::string(std::strerror(errno))};
    }
    return file;
  }
  return Failure{"no temporary name is free beside it"};
}

Status ReplacingFile::commit() {
  if (done_) return {};
  done_ = true;
  std::error_code error;
  stream_.flush();
  if (direct_) return {};
  const bool written = static_cast<bool>(stream_);
  stream_.close();
  if (!written || stream_.fail()) {
    fs::remove(temporary_, error);
    return Failure{"could not be written in full; the old file is kept"};
  }
  const fs::file_status old = fs::status(target_, error);
  if (fs::exists(old)) fs::permissions(temporary_, old.permissions(), error);
  if (slot_ >= 0) g_signalSlots[slot_][0] = 0;
  slot_ = -1;
  fs::rename(temporary_, target_, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    return Failure{"could not be put in place: " + reasonOf(error)};
  }
  return {};
}

ReplacingFile::~ReplacingFile() {
  std::erase(openFiles(), this);
  if (slot_ >= 0) g_signalSlots[slot_][0] = 0;
  if (done_ || direct_) return;
  std::error_code error;
  stream_.close();
  fs::remove(temporary_, error);
}

}  // namespace platform
