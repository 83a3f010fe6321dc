#include "platform/terminal/session_ending.h"

#include <cstdlib>
#include <string>

#include "platform/terminal/terminal.h"

namespace platform {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

void SessionEnding::open(const char* programName) {
  programName_ = programName;
  open_.store(true);
}

EndingDecision SessionEnding::request(int status) noexcept {
  int none = 0;
  if (open_.load() && requested_.compare_exchange_strong(none, status))
    return {EndingDecision::Action::kLeftToMainLoop, status, kEndingFallbackMilliseconds};
  const int first = requested_.load();
  return {EndingDecision::Action::kEndNow, first != 0 ? first : status, 0};
}

void SessionEnding::leave() {
  if (!leaving_) {
    leaving_ = true;
    // A screen that cannot be written is told instead (screenLost).
    if (terminal_) terminal_->finish();
  }
  open_.store(false);
  calls_.giveBack(true);
  calls_.endingByDefault();
  // An ending noted meanwhile, or the one being taken: the program ends
  // with it, as it would have from the handler.
  if (const int status = requested_.load(); status != 0) calls_.endNow(status);
}

void SessionEnding::endOfInput() {
  // The last plain screen first: a screen that cannot be written is told instead.
  leave();
  calls_.writeError(std::string(programName_) + ": the input ended before the dialogue did\n");
  calls_.endThroughExitHandlers(1);
  std::abort();  // not reached
}

void SessionEnding::screenLost(std::string_view detail) {
  // The exit handlers would only try to write the screen again.
  leaving_ = true;
  open_.store(false);
  calls_.giveBack(false);
  calls_.writeError(std::string(programName_) + ": the screen (standard output) could not be written" +
                    std::string(detail) + "\n");
  calls_.endNow(1);
  std::abort();  // not reached
}

}  // namespace platform
