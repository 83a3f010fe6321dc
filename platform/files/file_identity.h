#pragma once

#include <string>

// Whether two paths a user gave name one file, so that a program never
// writes one file as two (a session file that is also the CSV table, a
// printer path that is the session file).

namespace platform {

// True when both paths name the same file: for files that are there, by
// the file itself (its device and number: symbolic links followed, hard
// links and every spelling of a path alike); for a file not there yet, by
// the folder that would hold it and its name (a symbolic link that points
// nowhere counts as the path it points to; names compared without regard
// to case on Windows). A path that is there and one that is not are never
// the same file.
bool sameFile(const std::string& first, const std::string& second);

// True when the path names a regular file, or nothing yet: a file whose
// bytes one writer would spoil for another. A device (/dev/null, a
// terminal) or a pipe is no such file.
bool fileOrNothing(const std::string& path);

}  // namespace platform
