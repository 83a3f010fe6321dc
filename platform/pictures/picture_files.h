#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/result.h"

// The files the charts are written to: a name made safe from a well's name,
// the folder checked before any screen, and a file written whole or not at
// all.

namespace platform {

// The well's name as part of a file name on any system: no path separator,
// nothing Windows refuses (<>:"/\|?*, control characters, a trailing dot
// or blank, the names CON, PRN, AUX, NUL, COM1-9 and LPT1-9 before any
// extension, in any letter case), at most 80 bytes of whole UTF-8
// characters; "well" when nothing is left.
std::string safeFileStem(std::string_view name);

// A file of the run that no picture may take the place of (the session,
// well and CSV files, a printer path), and what it is ("the session file").
struct NamedFile {
  std::string what;
  std::string path;
};

// The folder the charts are written to (--svg DIR; empty without), and the
// run's other files, which a chart's file must never be.
struct PictureFolder {
  PictureFolder() = default;
  PictureFolder(std::string folder) : path(std::move(folder)) {}
  PictureFolder(std::string folder, std::vector<NamedFile> others)
      : path(std::move(folder)), otherFiles(std::move(others)) {}

  bool empty() const { return path.empty(); }

  std::string path;
  std::vector<NamedFile> otherFiles;
};

// Whether charts can be written in the folder (it is there, it is a folder,
// and a scratch file can be made there); the reason when not, as "the
// folder 'x' does not exist".
Status checkPictureFolder(const std::string& folder);

// True for a name of the shape the charts' files have ("<well>-pass-<n>.svg",
// "<well>-projection-<n>.svg"): a file of the run by such a name in the
// pictures' folder could be taken by a chart.
bool hasPictureShape(std::string_view fileName);

// The folder and the file name joined, as UTF-8.
std::string pathInFolder(const std::string& folder, const std::string& fileName);

// The chart written whole as fileName in the folder, an earlier file of the
// name replaced only once the new one is whole; never one of the run's other
// files. The reason, after "could not be written: ", when it was not.
Status writePicture(const PictureFolder& folder, const std::string& fileName, std::string_view svg);

}  // namespace platform
