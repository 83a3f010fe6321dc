#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// Bytes on their way to a device that takes its time (a terminal read by
// another program), written by a thread of their own: the program hands
// them over and goes on with the next rows of a table while the device
// takes the last. The bytes go out whole and in the order handed over. A
// write that fails stops the queue: what is handed over after it is
// dropped, and the program is told at its next push or drain.
namespace platform {

class OutputQueue {
 public:
  // Writes all of the bytes; 0, or the error number (errno) that stopped it.
  using Write = std::function<int(std::string_view)>;

  // At most about `capacity` bytes wait: a program that writes faster than
  // the device takes waits for it, with little memory. The writer takes
  // them in batches of half that, or what there is after a millisecond.
  explicit OutputQueue(Write write, size_t capacity = 64 * 1024);
  // Every byte handed over is written first.
  ~OutputQueue();
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  // Hands the bytes over; waits while the queue is full. 0, or the error of
  // a write that failed.
  int push(std::string_view bytes);
  // Waits until every byte handed over is written, or a write failed: 0, or
  // that write's error.
  int drain();

  // --- For a signal handler: lock-free, async-signal-safe ------------------
  // No write begins until resume(); one under way goes on to its end.
  void hold() noexcept { held_.store(true); }
  void resume() noexcept { held_.store(false); }
  // Whether a write is under way. A handler that has held the queue and
  // writes on the same device itself waits until this is false, so that
  // none of the queue's bytes come after its own.
  bool writing() const noexcept { return writing_.load(); }
  // -------------------------------------------------------------------------

 private:
  void writeInTurn();

  Write write_;
  size_t capacity_;
  size_t batch_;  // what wakes the writer
  std::mutex lock_;
  std::condition_variable changed_;
  std::string waiting_;   // handed over, not yet taken by the writer
  bool busy_ = false;     // the writer holds bytes it has taken
  bool ending_ = false;   // the queue is being destroyed
  int error_ = 0;
  bool writerWaits_ = false;  // for bytes
  int programWaits_ = 0;      // for room, or for all to be written
  std::atomic<bool> held_{false};
  std::atomic<bool> writing_{false};
  std::thread writer_;
};

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler holds the queue");

}  // namespace platform
