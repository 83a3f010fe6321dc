#pragma once

#include <memory>

#include "platform/output_queue.h"

// The POSIX screen's output queue (see output_queue.h).
namespace platform {

// A queue that writes to the descriptor. Its thread takes no signal: they
// all come to the program's own thread, whose handlers hold the queue.
std::unique_ptr<OutputQueue> startOutputQueue(int fd);

// For a signal handler, or any way out, before it writes on the queue's
// device itself: the queue is held, and a write under way is waited for,
// at most 100 ms (a terminal that takes nothing must not hold up the way
// out). Async-signal-safe; nothing without a queue.
void holdOutputQueue(OutputQueue* queue) noexcept;

}  // namespace platform
