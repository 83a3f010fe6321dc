#include "platform/files/replacing_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "platform/base/files.h"
#include "platform/files/scratch_file.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchEnding = ".tarvo-belko.tmp";
constexpr std::size_t kTagDigits = 8;
// At most this much of the file's own name in a scratch name, so that the
// whole stays within the 255 bytes (UTF-16 units on Windows) a name may have.
constexpr std::size_t kMostNameBytes = 200;
// A scratch file is made and then held at once; one younger than this may
// be one whose run has not yet taken hold of it.
constexpr auto kLeftBehindAge = std::chrono::seconds(5);
// The free scratch names tried, and the "(unsaved N)" names.
constexpr int kNameAttempts = 100;
constexpr int kUnsavedNames = 9;

std::string reasonOf(const std::error_code& error) { return error.message(); }

// "NAME.1a2b3c4d.tarvo-belko.tmp", NAME cut at a whole UTF-8 character.
std::string scratchName(const std::string& fileName, unsigned tag) {
  std::size_t keep = std::min(fileName.size(), kMostNameBytes);
  while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xc0) == 0x80) --keep;
  char digits[kTagDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", tag);
  return fileName.substr(0, keep) + "." + digits + std::string(kScratchEnding);
}

// A scratch file made new in the folder under a free name made from the
// file's name.
Result<std::unique_ptr<ScratchFile>> makeScratch(const fs::path& folder, const std::string& fileName) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path path = folder / filePath(scratchName(fileName, random()));
    bool taken = false;
    Result<std::unique_ptr<ScratchFile>> made = ScratchFile::make(utf8Path(path), taken);
    if (made || !taken) return made;
  }
  return Failure{"no scratch name is free in its folder"};
}

// The files not yet put in place: their scratch files are removed on
// exit(), which does not unwind the stack (the end of a script's input).
std::vector<ReplacingFile*>& openFiles() {
  static std::vector<ReplacingFile*> files;
  return files;
}

// The scratch files' names where a signal handler can reach them: fixed
// buffers, a name whose first character is 0 being none.
constexpr int kSignalSlots = 8;
constexpr std::size_t kSlotLength = 4096;
fs::path::value_type g_signalSlots[kSignalSlots][kSlotLength];

int takeSignalSlot(const fs::path& scratch) {
  const fs::path::string_type& name = scratch.native();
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

// The stream's bytes gathered and handed to the scratch file in large
// writes; the first failure kept, and every byte after it dropped.
class ReplacingFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(ScratchFile* file) : file_(file), space_(kSpace) { setp(space_.data(), space_.data() + kSpace); }

  bool drain() {
    const std::size_t waiting = static_cast<std::size_t>(pptr() - pbase());
    hand(std::string_view(pbase(), waiting));
    setp(space_.data(), space_.data() + kSpace);
    return failure_.ok();
  }
  const Status& failure() const { return failure_; }
  std::uint64_t given() const { return handed_ + static_cast<std::uint64_t>(pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const std::size_t size = static_cast<std::size_t>(count);
    if (size > static_cast<std::size_t>(epptr() - pptr())) {
      if (!drain()) return 0;
      if (size >= kSpace) {
        hand(std::string_view(bytes, size));
        return failure_.ok() ? count : 0;
      }
    }
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(size));
    return count;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  static constexpr std::size_t kSpace = 64 * 1024;

  void hand(std::string_view bytes) {
    handed_ += bytes.size();
    if (bytes.empty() || !failure_.ok() || file_ == nullptr) return;
    if (Status written = file_->write(bytes); !written) failure_ = written;
  }

  ScratchFile* file_;  // null for the null device: the bytes are thrown away
  std::vector<char> space_;
  std::uint64_t handed_ = 0;
  Status failure_;
};

void removeTemporariesOnSignal() {
  for (int slot = 0; slot < kSignalSlots; ++slot) {
    if (g_signalSlots[slot][0] == 0) continue;
    removeFileAtOnce(g_signalSlots[slot]);
    g_signalSlots[slot][0] = 0;
  }
}

bool isScratchName(std::string_view fileName) {
  if (!fileName.ends_with(kScratchEnding)) return false;
  const std::string_view rest = fileName.substr(0, fileName.size() - kScratchEnding.size());
  if (rest.size() < kTagDigits + 1 || rest[rest.size() - kTagDigits - 1] != '.') return false;
  return std::all_of(rest.end() - kTagDigits, rest.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Status checkReplaceable(const std::string& path) {
  if (isNullDevice(path)) return {};
  std::error_code error;
  const fs::path file = filePath(path);
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) {
    if (fs::is_symlink(fs::symlink_status(file, error))) return Failure{"it is a link to a file that is not there"};
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) return Failure{"its folder is not there"};
    return {};
  }
  if (error) return Failure{reasonOf(error)};
  if (status.type() == fs::file_type::directory) return Failure{"it is a folder"};
  if (status.type() != fs::file_type::regular) return Failure{"it is not a regular file (a FIFO, a device or a socket)"};
  // A file that may not be written is told now.
  return checkWritable(path);
}

Status checkScratchFolder(const std::string& folder) {
  Result<std::unique_ptr<ScratchFile>> trial = makeScratch(filePath(folder), "trial");
  if (!trial) return trial.failure();
  return (*trial)->write("trial");
}

std::vector<std::string> removeLeftBehindIn(const std::string& folder) {
  std::vector<std::string> removed;
  std::error_code error;
  const fs::path where = folder.empty() ? fs::path(".") : filePath(folder);
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator entry(where, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = utf8Path(entry->path().filename());
    if (!isScratchName(name)) continue;
    std::error_code ignored;
    if (!fs::is_regular_file(entry->symlink_status(ignored))) continue;
    const fs::file_time_type changed = entry->last_write_time(ignored);
    if (ignored || now - changed < kLeftBehindAge) continue;
    if (removeLeftBehind(utf8Path(entry->path()))) {
      removed.push_back(folder.empty() || folder == "." ? name : utf8Path(entry->path()));
    }
  }
  return removed;
}

ReplacingFile::ReplacingFile(std::string path, fs::path target, std::unique_ptr<ScratchFile> scratch)
    : path_(std::move(path)),
      target_(std::move(target)),
      scratch_(std::move(scratch)),
      buffer_(std::make_unique<Buffer>(scratch_.get())),
      stream_(buffer_.get()) {}

Result<std::unique_ptr<ReplacingFile>> ReplacingFile::open(const std::string& path, Link link) {
  fs::path target = filePath(path);
  std::error_code error;
  const bool isLink = fs::is_symlink(fs::symlink_status(target, error));
  if (!(isLink && link == Link::Replaced)) {
    if (Status usable = checkReplaceable(path); !usable) return usable.failure();
    // Nothing to keep whole: the bytes are thrown away.
    if (isNullDevice(path)) return std::unique_ptr<ReplacingFile>(new ReplacingFile(path, target, nullptr));
  }
  // A symlink the user named stays one: the file it points to is replaced.
  if (isLink && link == Link::Followed) {
    target = fs::canonical(target, error);
    if (error) return Failure{reasonOf(error)};
  }
  Result<std::unique_ptr<ScratchFile>> scratch = makeScratch(target.parent_path(), utf8Path(target.filename()));
  if (!scratch) return Failure{"no file can be made in its folder: " + scratch.reason()};
  const fs::path scratchPath = filePath((*scratch)->path());
  std::unique_ptr<ReplacingFile> file(new ReplacingFile(path, target, std::move(*scratch)));
  // The list first, so that it outlives the handler that empties it.
  static const bool registered = (openFiles(), std::atexit(removeTemporaries) == 0);
  (void)registered;
  openFiles().push_back(file.get());
  file->slot_ = takeSignalSlot(scratchPath);
  return file;
}

std::string ReplacingFile::scratchFolder() const {
  if (!scratch_) return {};
  const std::string folder = utf8Path(target_.parent_path());
  return folder.empty() ? "." : folder;
}

std::uint64_t ReplacingFile::bytesGiven() const { return buffer_->given(); }

void ReplacingFile::forgetScratch() {
  if (slot_ >= 0) g_signalSlots[slot_][0] = 0;
  slot_ = -1;
  scratch_.reset();
}

Result<std::string> ReplacingFile::keepUnsaved() {
  const fs::path folder = target_.parent_path();
  const std::string stem = utf8Path(target_.stem());
  const std::string extension = utf8Path(target_.extension());
  for (int n = 1; n <= kUnsavedNames; ++n) {
    const std::string name = stem + (n == 1 ? " (unsaved)" : " (unsaved " + std::to_string(n) + ")") + extension;
    const std::string kept = utf8Path(folder / filePath(name));
    bool taken = false;
    if (Status moved = scratch_->keepAs(kept, taken); moved) return kept;
    if (!taken) return Failure{};
  }
  return Failure{};
}

Status ReplacingFile::commit(bool keepUnsavedCopy) {
  if (done_) return {};
  done_ = true;
  stream_.flush();
  if (!scratch_) return {};
  if (!buffer_->drain()) {
    const std::string why = buffer_->failure().reason();
    forgetScratch();
    return Failure{"could not be written in full (" + why + "); the old file is kept"};
  }
  bool heldOpen = false;
  const Status placed = scratch_->putInPlace(utf8Path(target_), heldOpen);
  if (placed) {
    forgetScratch();
    return {};
  }
  wholeButNotInPlace_ = true;
  const std::string why = "could not be put in place: " + placed.reason();
  const Result<std::string> kept = keepUnsavedCopy ? keepUnsaved() : Result<std::string>(Failure{});
  forgetScratch();
  if (kept) return Failure{why + "; its new contents are kept in '" + *kept + "'"};
  return Failure{why};
}

void ReplacingFile::discard() {
  done_ = true;
  forgetScratch();
}

ReplacingFile::~ReplacingFile() {
  std::erase(openFiles(), this);
  forgetScratch();
}

Status replaceWhole(const std::string& path, std::string_view bytes, WriteStage& failedAt) {
  failedAt = WriteStage::Made;
  Result<std::unique_ptr<ReplacingFile>> file = ReplacingFile::open(path, ReplacingFile::Link::Replaced);
  if (!file) return file.failure();
  (*file)->stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const Status done = (*file)->commit(false);
  failedAt = (*file)->wholeButNotInPlace() ? WriteStage::PutInPlace : WriteStage::Written;
  return done;
}

}  // namespace platform
