#include "script/command_substitution.h"

#include <cstdio>

namespace tks {

namespace {

/// Reads at most `limit` bytes from `pipe`. (Unused where no shell may run.)
[[maybe_unused]] std::string read_limited(std::FILE* pipe, std::size_t limit) {
  std::string raw(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    const std::size_t got = std::fread(raw.data() + filled, 1, limit - filled, pipe);
    if (got == 0) break;
    filled += got;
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

std::string command_output(const std::string& command) {
#ifdef TICKARD_NO_SHELL
  // Fuzzing builds must never start a process.
  (void)command;
  return {};
#else
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string raw = read_limited(pipe, kCommandOutputLimit);
  // Closing before the command has written everything ends it with a broken
  // pipe; pclose waits for it either way.
  ::pclose(pipe);
  return clean_command_output(std::move(raw));
#endif
}

}  // namespace tks
