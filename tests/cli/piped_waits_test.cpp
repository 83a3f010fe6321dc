// Piped answers are not sent to the screen one by one, but the screen is
// out whenever the program waits for input that is not there yet: a script
// written as it goes (a person at the other end of a pipe) sees each prompt.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace {

// The program with both standard input and output pipes of the test's own.
class PipedProgram {
 public:
  explicit PipedProgram(const char* program) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], 0);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&files, fd);
    char* argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&pid_, program, &files, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~PipedProgram() {
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void type(const std::string& text) { ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

  // True once the output holds the text, within ten seconds.
  bool shows(const std::string& text) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      struct pollfd ready = {output_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[4096];
      const ssize_t n = ::read(output_, bytes, sizeof bytes);
      if (n <= 0) return false;
      seen_.append(bytes, static_cast<size_t>(n));
    }
    return true;
  }
  const std::string& seen() const { return seen_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string seen_;
};

TEST(PipedWaits, EachPromptIsOutBeforeTheProgramWaitsForItsAnswer) {
  struct Step {
    std::string typed;
    std::string shown;
  };
  const Step steps[] = {
      {"abAcme Oil\n", "Enter well name"},
      // The next answer's first half comes with this one: the program takes
      // it at once and then waits for the rest, the screen out all the same.
      {"Smith #1\nDE", "Enter month of 1st entry"},
      {"C\n", "Enter two number year"},
  };
  PipedProgram belko(BELKO_PROGRAM);
  for (const Step& step : steps) {
    belko.type(step.typed);
    EXPECT_TRUE(belko.shows(step.shown)) << "after " << step.typed << ":\n" << belko.seen();
  }
}

}  // namespace
