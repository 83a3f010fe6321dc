#include "platform/pictures/picture_files.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/utf8.h"

namespace platform {

namespace {

constexpr std::size_t kMostStemBytes = 80;
constexpr std::string_view kRefused = "<>:\"/\\|?*";

std::filesystem::path pathOf(const std::string& utf8) { return filePath(utf8); }

bool reservedName(std::string_view stem) {
  // The part before the first dot, blanks at its end aside, names a device.
  std::string base(stem.substr(0, stem.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string safeFileStem(std::string_view name) {
  std::string stem;
  for (char32_t c : decodeTypedText(name)) {
    const bool refused = c < 0x20 || c == 0x7f || (c < 0x80 && kRefused.find(static_cast<char>(c)) != kRefused.npos);
    std::string character;
    appendUtf8(character, refused ? U'_' : c);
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

std::string pictureFolderProblem(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path = pathOf(folder);
  if (!std::filesystem::exists(path, error)) return "the folder '" + folder + "' does not exist";
  if (!std::filesystem::is_directory(path, error)) return "'" + folder + "' is not a folder";
  const std::filesystem::path trial = path / ".tarvo-belko-trial.tmp";
  {
    std::ofstream file(trial, std::ios::binary | std::ios::trunc);
    if (!file || !(file << "trial") || !file.flush()) {
      std::filesystem::remove(trial, error);
      return "files cannot be written in the folder '" + folder + "'";
    }
  }
  std::filesystem::remove(trial, error);
  return {};
}

std::string pathInFolder(const std::string& folder, const std::string& fileName) {
  const std::u8string joined = (pathOf(folder) / pathOf(fileName)).u8string();
  return std::string(joined.begin(), joined.end());
}

std::string writeWholeFile(const std::string& path, std::string_view text) {
  const std::filesystem::path target = pathOf(path);
  std::filesystem::path part = target;
  part += ".part";
  std::error_code error;
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    if (!file) return "it cannot be made";
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file.flush()) {
      file.close();
      std::filesystem::remove(part, error);
      return "it could not be written in full";
    }
  }
  if (!replaceFile(utf8Path(part), path)) {
    std::filesystem::remove(part, error);
    return "it could not take the place of the file there";
  }
  return {};
}

}  // namespace platform
