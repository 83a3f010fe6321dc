#pragma once

#include <string>
#include <string_view>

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

// Why files cannot be written in the folder (it is missing, not a folder, or
// a file made there to try it cannot be made); empty when they can.
std::string pictureFolderProblem(const std::string& folder);

// The folder and the file name joined, as UTF-8.
std::string pathInFolder(const std::string& folder, const std::string& fileName);

// Writes the text to the file through a file of its own beside it, put in
// its place once whole; an earlier file of the name is replaced only then.
// Why it could not be written, or empty.
std::string writeWholeFile(const std::string& path, std::string_view text);

}  // namespace platform
