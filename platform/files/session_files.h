#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/files/session_format.h"
#include "platform/files/session_log.h"
#include "platform/files/session_replay.h"

// The session files of a command line opened: the file to replay read and
// checked, the file to save to opened.

namespace platform {

// The file read and parsed; a reason for a file that cannot be read, a
// folder, or bytes that are no session of the program.
Result<SessionScript> readSessionFile(const std::string& path, std::string_view program);

// True when the file begins as a session file does, whatever an editor
// made of its text (a byte order mark, UTF-16); false for a file that
// cannot be read as anything else either (an empty one), and true for one
// that cannot be read at all, so that the session reader says why.
bool beginsAsSessionFile(const std::string& path);

// For a program's main, before the dialogue: the file to replay read and
// checked, and the file to save to opened ("" for none), its write failures
// told to tellWriteFailure as they happen. Nothing opened and the line to
// write on standard error (after the program's name) when either is not in
// order, or when the file to save to holds a session that has ended and is
// not the one replayed.
Status startSessionFiles(SessionAnswers& answers, std::string_view program, std::string_view version,
                         const std::string& loadFile, const std::string& saveFile,
                         const std::function<void(const SessionLog&)>& tellWriteFailure = {});

}  // namespace platform
