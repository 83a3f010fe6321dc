#include "platform/output_queue.h"

#include <chrono>
#include <utility>

namespace platform {

OutputQueue::OutputQueue(Write write, size_t capacity)
    : write_(std::move(write)),
      capacity_(capacity > 0 ? capacity : 1),
      batch_(capacity_ / 2 > 0 ? capacity_ / 2 : 1),
      writer_([this] { writeInTurn(); }) {}

OutputQueue::~OutputQueue() {
  {
    std::unique_lock<std::mutex> guard(lock_);
    ++programWaits_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return (waiting_.empty() && !busy_) || error_ != 0; });
    --programWaits_;
    ending_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

// Each side wakes the other only when it waits, and the writer only for a
// batch (half the queue) or when the program waits for all to be written:
// a switch of threads for every piece would cost more than the writing
// saves, above all on one processor. A smaller piece left alone goes out
// within a millisecond.
int OutputQueue::push(std::string_view bytes) {
  if (bytes.empty()) return 0;
  bool wake = false;
  {
    std::unique_lock<std::mutex> guard(lock_);
    if (waiting_.size() >= capacity_ && error_ == 0) {
      ++programWaits_;
      changed_.wait(guard, [this] { return waiting_.size() < capacity_ || error_ != 0; });
      --programWaits_;
    }
    if (error_ != 0) return error_;
    // An idle writer starts its millisecond at the first piece.
    const bool first = waiting_.empty();
    waiting_.append(bytes);
    wake = writerWaits_ && (first || waiting_.size() >= batch_);
  }
  if (wake) changed_.notify_all();
  return 0;
}

int OutputQueue::drain() {
  std::unique_lock<std::mutex> guard(lock_);
  ++programWaits_;
  changed_.notify_all();
  changed_.wait(guard, [this] { return (waiting_.empty() && !busy_) || error_ != 0; });
  --programWaits_;
  return error_;
}

void OutputQueue::writeInTurn() {
  std::string taken;
  for (;;) {
    bool wake = false;
    {
      std::unique_lock<std::mutex> guard(lock_);
      writerWaits_ = true;
      while (!ending_ && !(waiting_.size() >= batch_ || (!waiting_.empty() && programWaits_ > 0))) {
        if (waiting_.empty()) {
          changed_.wait(guard);
        } else if (changed_.wait_for(guard, std::chrono::milliseconds(1)) == std::cv_status::timeout) {
          break;
        }
      }
      writerWaits_ = false;
      if (waiting_.empty()) return;  // ending, and all written
      taken.swap(waiting_);
      busy_ = true;
      wake = programWaits_ > 0;
    }
    // The program may hand over more while these go out.
    if (wake) changed_.notify_all();
    // Held by a handler: these wait. Marked as under way before the hold is
    // looked at, so that a handler either sees this write or holds it back.
    for (;;) {
      writing_.store(true);
      if (!held_.load()) break;
      writing_.store(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int error = write_(taken);
    writing_.store(false);
    taken.clear();
    {
      std::lock_guard<std::mutex> guard(lock_);
      busy_ = false;
      if (error != 0) {
        error_ = error;
        waiting_.clear();
      }
      wake = programWaits_ > 0;
    }
    if (wake) changed_.notify_all();
  }
}

}  // namespace platform
