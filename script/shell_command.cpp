/*
 * Builds the variables a command will see and spawns /bin/sh with them. The spawn borrows the
 * caller's texts rather than copying them, and the early returns destroy whatever spawn objects
 * were already set up.
 */
#include "script/shell_command.h"

#include <spawn.h>

namespace tks {

std::vector<std::string> command_environment(const Environment& env,
                                             const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> texts = env.entries();
  for (const auto& [name, value] : overrides) {
    const std::string prefix = name + "=";
    // The "=" in the prefix keeps an override of PATH from also removing PATH_INFO; a name
    // overridden twice ends with its later value.
    std::erase_if(texts, [&](const std::string& text) { return text.starts_with(prefix); });
    texts.push_back(prefix + value);
  }
  return texts;
}

pid_t start_shell(const std::string& command, const std::vector<std::string>& environment, int output_fd,
                  ProcessGroup group) {
  // These pointers lead into `environment`, which must stay unchanged until posix_spawn returns;
  // the closing null marks the list's end.
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& text : environment) envp.push_back(const_cast<char*>(text.c_str()));
  envp.push_back(nullptr);
  char shell[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {shell, dash_c, const_cast<char*>(command.c_str()), nullptr};

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  // Group 0 means the child's own id, and it counts only with the flag set.
  if (group == ProcessGroup::kOwn &&
      (posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP) != 0 ||
       posix_spawnattr_setpgroup(&attributes, 0) != 0)) {
    posix_spawnattr_destroy(&attributes);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    posix_spawnattr_destroy(&attributes);
    return -1;
  }
  if (output_fd != kKeepStandardOutput) posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
  pid_t child = -1;
  const int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

}  // namespace tks
