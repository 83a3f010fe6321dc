/*
 * Makes file names for charts out of free text and writes the finished pictures to a folder.
 * safeFileStem supplies a stem that can stand in a file name, and checkPictureFolder tests the
 * folder before there is anything to write. writePicture then joins folder and name, refuses a
 * path that is one of the run's other files, and leaves the replacing itself to replaceWhole.
 */
#include "platform/pictures/picture_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/base/files.h"
#include "platform/files/file_identity.h"
#include "platform/files/replacing_file.h"
#include "platform/base/utf8.h"

namespace platform {

namespace {

constexpr std::size_t kMostStemBytes = 80;
constexpr std::string_view kRefused = "<>:\"/\\|?*";

std::filesystem::path pathOf(const std::string& utf8) { return filePath(utf8); }

// "nul .txt" is cut to "nul " at the dot, loses its blank and becomes "NUL", a device name.
bool reservedName(std::string_view stem) {
  // The part before the first dot, blanks at its end aside, names a device.
  std::string base(stem.substr(0, stem.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

}  // namespace

// Replaces refused characters with "_", cuts the length, trims the ends and looks for device names
// last, since trimming can bring one out: " NUL" becomes "NUL" and then "_NUL".
std::string safeFileStem(std::string_view name) {
  std::string stem;
  for (char32_t c : decodeTypedText(name)) {
    const bool refused = c < 0x20 || c == 0x7f || (c < 0x80 && kRefused.find(static_cast<char>(c)) != kRefused.npos);
    std::string character;
    appendUtf8(character, refused ? U'_' : c);
    // Tested before the character is added, so that the cut never splits a UTF-8 sequence.
    if (stem.size() + character.size() > kMostStemBytes) break;
    stem += character;
  }
  while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.pop_back();
  std::size_t lead = 0;
  while (lead < stem.size() && stem[lead] == ' ') ++lead;
  if (lead > 0) stem = stem.substr(lead);
  if (stem.empty() || stem.find_first_not_of('.') == std::string::npos) return "well";
  if (reservedName(stem)) return std::string(1, '_') + stem;
  return stem;
}

Status checkPictureFolder(const std::string& folder) {
  // With an error code these calls do not throw; a folder that cannot be looked at is reported as
  // missing.
  std::error_code error;
  const std::filesystem::path path = pathOf(folder);
  if (!std::filesystem::exists(path, error)) return Failure{"the folder '" + folder + "' does not exist"};
  if (!std::filesystem::is_directory(path, error)) return Failure{"'" + folder + "' is not a folder"};
  if (!checkScratchFolder(folder)) return Failure{"files cannot be written in the folder '" + folder + "'"};
  return {};
}

bool hasPictureShape(std::string_view fileName) {
  if (!fileName.ends_with(".svg")) return false;
  std::string_view rest = fileName.substr(0, fileName.size() - 4);
  // For "a-pass-12" the last character that is no digit is at 6, so 9 - 7 = 2 digits. When all are
  // digits, npos + 1 wraps to 0 and the whole name counts.
  const std::size_t digits = rest.size() - std::min(rest.size(), rest.find_last_not_of("0123456789") + 1);
  if (digits == 0) return false;
  rest.remove_suffix(digits);
  return rest.ends_with("-pass-") || rest.ends_with("-projection-");
}

std::string pathInFolder(const std::string& folder, const std::string& fileName) {
  // u8string gives char8_t, which std::string does not take directly, so the bytes are copied over
  // unchanged.
  const std::u8string joined = (pathOf(folder) / pathOf(fileName)).u8string();
  return std::string(joined.begin(), joined.end());
}

Status writePicture(const PictureFolder& folder, const std::string& fileName, std::string_view svg) {
  const std::string path = pathInFolder(folder.path, fileName);
  // Looked at now, as the file is written: a name the well's name made may
  // be another file of the run.
  for (const NamedFile& other : folder.otherFiles) {
    // Compared by file identity rather than by spelling, so another path to the same file is
    // refused too.
    if (fileOrNothing(other.path) && sameFile(path, other.path)) return Failure{"it is " + other.what};
  }
  WriteStage failedAt = WriteStage::Made;
  if (replaceWhole(path, svg, failedAt)) return {};
  switch (failedAt) {
    case WriteStage::Made: return Failure{"it cannot be made"};
    case WriteStage::Written: return Failure{"it could not be written in full"};
    case WriteStage::PutInPlace: break;
  }
  return Failure{"it could not take the place of the file there"};
}

}  // namespace platform
