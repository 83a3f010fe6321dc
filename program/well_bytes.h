#pragma once

#include <string>

#include "platform/base/result.h"

namespace platform {

// A well file's bytes (64 MiB at most), or why they cannot be read: a
// folder, a FIFO, a device or a socket is refused before it is opened.
Result<std::string> readWellBytes(const std::string& path);

}  // namespace platform
