#include "script/command_substitution.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "script/shell_command.h"
#include "script/whole_seconds.h"

namespace tks {

namespace {

/// The moment a command's time is up, on the clock that only moves forward.
class Deadline {
 public:
  explicit Deadline(int seconds) : unlimited_(seconds == kNoCommandTimeLimit) {
    clock_gettime(CLOCK_MONOTONIC, &at_);
    at_.tv_sec += seconds;
  }
  /// Milliseconds left, for poll: -1 (wait for ever) without a limit, 0 once past.
  int remaining_ms() const {
    if (unlimited_) return -1;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left = (static_cast<long long>(at_.tv_sec) - now.tv_sec) * 1000 +
                           (static_cast<long long>(at_.tv_nsec) - now.tv_nsec) / 1000000;
    // Rounded up, so that a wait never ends just before the moment.
    return left < 0 ? 0 : static_cast<int>(left) + 1;
  }
  bool past() const { return remaining_ms() == 0; }

 private:
  bool unlimited_;
  timespec at_{};
};

/// Waits until `fd` can be read or the deadline passes; false when it passed.
[[maybe_unused]] bool wait_readable(int fd, const Deadline& deadline) {
  for (;;) {
    if (deadline.past()) return false;
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, deadline.remaining_ms());
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the read that follows reports it
  }
}

/// Reads at most `limit` bytes from `fd` before the deadline; `timed_out`
/// says the deadline came first. (Unused where no shell may run.)
[[maybe_unused]] std::string read_limited(int fd, std::size_t limit, const Deadline& deadline, bool& timed_out) {
  std::string raw(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    if (!wait_readable(fd, deadline)) {
      timed_out = true;
      break;
    }
    const ssize_t got = ::read(fd, raw.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  raw.resize(filled);
  return raw;
}

/// Waits for `child` to end before the deadline; false when it is still running then.
[[maybe_unused]] bool wait_until(pid_t child, const Deadline& deadline) {
  const int pid_fd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (pid_fd >= 0) {
    const bool ended = wait_readable(pid_fd, deadline);
    ::close(pid_fd);
    if (!ended) return false;
  } else {
    // A system without process descriptors: looked at every few milliseconds.
    for (;;) {
      const pid_t done = ::waitpid(child, nullptr, WNOHANG);
      if (done == child || (done < 0 && errno != EINTR)) return true;
      if (deadline.past()) return false;
      const timespec pause{0, 5000000};
      nanosleep(&pause, nullptr);
    }
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

int command_time_limit(const std::optional<std::string>& setting) {
  if (!setting) return kDefaultCommandSeconds;
  const std::optional<std::int64_t> seconds = read_whole_seconds(*setting, kLongestCommandSeconds);
  return seconds ? static_cast<int>(*seconds) : kDefaultCommandSeconds;
}

std::string clean_command_output(std::string raw) {
  for (char& byte : raw) {
    if (static_cast<unsigned char>(byte) < 32) byte = ' ';
  }
  // Normally the output's final newline.
  if (!raw.empty() && raw.back() == ' ') raw.pop_back();
  return raw;
}

CommandOutput command_output(const std::string& command, const Environment& env, int seconds) {
#ifdef TICKARD_NO_SHELL
  // Fuzzing builds must never start a process.
  (void)command;
  (void)env;
  (void)seconds;
  return {};
#else
  const Deadline deadline(seconds);
  int ends[2];
  // Neither end may stay open in the command or in any other child.
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  // A group of its own: what the command starts in turn ends with it.
  const pid_t child = start_shell(command, command_environment(env, {}), ends[1], ProcessGroup::kOwn);
  ::close(ends[1]);
  CommandOutput output;
  std::string raw;
  if (child > 0) raw = read_limited(ends[0], kCommandOutputLimit, deadline, output.stopped);
  // Closing before the command has written everything ends it with a broken
  // pipe; it is waited for either way, until its time is up.
  ::close(ends[0]);
  if (child > 0 && (output.stopped || !wait_until(child, deadline))) {
    output.stopped = true;
    ::kill(-child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (!output.stopped) output.text = clean_command_output(std::move(raw));
  return output;
#endif
}

}  // namespace tks
