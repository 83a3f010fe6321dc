#pragma once

#include <cstdint>
#include <string>

#include "platform/base/result.h"

namespace program {

// The most a well file may be: a century of months is some 4 KiB.
inline constexpr std::uintmax_t kLargestWellBytes = 64u << 20;

// A well file's bytes (64 MiB at most), or why they cannot be read: a
// folder, a FIFO, a device or a socket is refused before it is opened. A
// file in UTF-16 with its mark comes as the UTF-8 it holds.
platform::Result<std::string> readWellBytes(const std::string& path);

}  // namespace program
