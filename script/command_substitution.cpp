#include "script/command_substitution.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "script/shell_command.h"

namespace tks {

namespace {

/// Reads at most `limit` bytes from `fd`. (Unused where no shell may run.)
[[maybe_unused]] std::string read_limited(int fd, std::size_t limit) {
  std::string raw(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    const ssize_t got = ::read(fd, raw.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  raw.resize(filled);
  return raw;
}

}  // namespace

std::string clean_command_output(std::string raw) {
  for (char& byte : raw) {
    if (static_cast<unsigned char>(byte) < 32) byte = ' ';
  }
  // Normally the output's final newline.
  if (!raw.empty() && raw.back() == ' ') raw.pop_back();
  return raw;
}

std::string command_output(const std::string& command, const Environment& env) {
#ifdef TICKARD_NO_SHELL
  // Fuzzing builds must never start a process.
  (void)command;
  (void)env;
  return {};
#else
  int ends[2];
  // Neither end may stay open in the command or in any other child.
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t child = start_shell(command, command_environment(env, {}), ends[1]);
  ::close(ends[1]);
  std::string raw;
  if (child > 0) raw = read_limited(ends[0], kCommandOutputLimit);
  // Closing before the command has written everything ends it with a broken
  // pipe; it is waited for either way.
  ::close(ends[0]);
  if (child > 0) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return clean_command_output(std::move(raw));
#endif
}

}  // namespace tks
