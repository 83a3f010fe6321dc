#include "platform/output_queue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A device that takes bytes only when let, and keeps them.
class SlowDevice {
 public:
  int write(std::string_view bytes) {
    std::unique_lock<std::mutex> guard(lock_);
    ++writes_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
    if (failWith_ != 0) return failWith_;
    taken_ += bytes;
    return 0;
  }
  void open() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  void failWith(int error) {
    std::lock_guard<std::mutex> guard(lock_);
    failWith_ = error;
  }
  // Waits until the queue has begun its nth write.
  void awaitWrites(int count) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return writes_ >= count; });
  }
  std::string taken() {
    std::lock_guard<std::mutex> guard(lock_);
    return taken_;
  }
  int writes() {
    std::lock_guard<std::mutex> guard(lock_);
    return writes_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
  int failWith_ = 0;
  int writes_ = 0;
  std::string taken_;
};

std::string rows(int from, int count) {
  std::string text;
  for (int k = from; k < from + count; ++k) text += "row " + std::to_string(k) + "\r\n";
  return text;
}

TEST(OutputQueue, TheProgramGoesOnWhileTheDeviceTakesTheLastBytes) {
  SlowDevice device;
  platform::OutputQueue queue([&](std::string_view bytes) { return device.write(bytes); }, 1024);
  ASSERT_EQ(queue.push("first screen"), 0);
  device.awaitWrites(1);  // the device holds the first write
  // Up to the capacity is taken at once, though nothing more is written.
  const std::string next = rows(0, 40);
  ASSERT_LT(next.size(), 1024u);
  EXPECT_EQ(queue.push(next), 0);
  EXPECT_EQ(device.writes(), 1);
  EXPECT_EQ(device.taken(), "");
  device.open();
  EXPECT_EQ(queue.drain(), 0);
  EXPECT_EQ(device.taken(), "first screen" + next);
}

// A prompt is a small piece, and the program then waits for a key without
// draining: the piece must go out by itself, soon.
TEST(OutputQueue, ASmallPieceGoesOutSoonWithoutADrain) {
  SlowDevice device;
  device.open();
  platform::OutputQueue queue([&](std::string_view bytes) { return device.write(bytes); });
  for (const char* piece : {"Enter any key", "Enter operators name"}) {
    const std::string before = device.taken();
    ASSERT_EQ(queue.push(piece), 0);
    const auto limit = std::chrono::steady_clock::now() + 2s;
    while (device.taken() == before && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(device.taken(), before + piece);
    std::this_thread::sleep_for(20ms);  // the writer idle again
  }
}

TEST(OutputQueue, EveryByteGoesOutWholeAndInOrderThroughASmallQueue) {
  std::string taken;
  {
    platform::OutputQueue queue(
        [&](std::string_view bytes) {
          std::this_thread::sleep_for(50us);
          taken += bytes;
          return 0;
        },
        64);
    for (int k = 0; k < 2000; k += 10) ASSERT_EQ(queue.push(rows(k, 10)), 0);
    // Gone with the queue: what is left is written first.
  }
  EXPECT_EQ(taken, rows(0, 2000));
}

TEST(OutputQueue, AFailedWriteIsToldAndWhatFollowsIsDropped) {
  SlowDevice device;
  platform::OutputQueue queue([&](std::string_view bytes) { return device.write(bytes); });
  device.failWith(EIO);
  device.open();
  ASSERT_EQ(queue.push("lost"), 0);  // told at the next push or drain
  EXPECT_EQ(queue.drain(), EIO);
  EXPECT_EQ(queue.push("after"), EIO);
  EXPECT_EQ(queue.drain(), EIO);
  EXPECT_EQ(device.taken(), "");
  EXPECT_EQ(device.writes(), 1);
}

TEST(OutputQueue, HeldNoWriteBeginsUntilResumed) {
  SlowDevice device;
  device.open();
  platform::OutputQueue queue([&](std::string_view bytes) { return device.write(bytes); });
  queue.hold();
  ASSERT_EQ(queue.push("held back"), 0);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(device.writes(), 0);
  EXPECT_FALSE(queue.writing());
  queue.resume();
  EXPECT_EQ(queue.drain(), 0);
  EXPECT_EQ(device.taken(), "held back");
}

}  // namespace
