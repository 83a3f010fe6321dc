/*
 * Connects the output queue to a POSIX descriptor, where the queue's thread runs writeWhole for
 * each batch, and lets a signal handler stop new batches and wait briefly for the current one.
 */
#include "platform/output_queue_posix.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Written in batches of 32 KiB (four of the Terminal's pieces): the program
// formats the next batch while the terminal takes the last.
constexpr size_t kQueueCapacity = 64 * 1024;

int writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd ready = {fd, POLLOUT, 0};
      ::poll(&ready, 1, 1000);
    } else {
      // A write that returns 0 sets no errno, so it is reported as EIO.
      return n < 0 ? errno : EIO;
    }
  }
  return 0;
}

}  // namespace

std::unique_ptr<OutputQueue> startOutputQueue(int fd) {
  // A new thread inherits its creator's signal mask, so signals are blocked while the constructor
  // starts the writer, and the old mask is put back after.
  sigset_t every, before;
  sigfillset(&every);
  ::pthread_sigmask(SIG_BLOCK, &every, &before);
  auto queue = std::make_unique<OutputQueue>([fd](std::string_view bytes) { return writeWhole(fd, bytes); },
                                             kQueueCapacity);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return queue;
}

void holdOutputQueue(OutputQueue* queue) noexcept {
  if (queue == nullptr) return;
  queue->hold();
  const struct timespec step = {0, 1000 * 1000};  // 1 ms
  for (int waited = 0; queue->writing() && waited < 100; ++waited) ::nanosleep(&step, nullptr);
}

}  // namespace platform
