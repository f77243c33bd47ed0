#pragma once
// Starting a shell command on behalf of a visit: the command sees the
// visit's variables, which in a resident server are the request's and not
// the process's own.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "script/environment.h"

namespace tks {

/// Marks that a started command keeps the program's standard output.
inline constexpr int kKeepStandardOutput = -1;

/// The process group a started command runs in.
enum class ProcessGroup {
  kShared,  ///< the program's own
  kOwn,     ///< a new one led by the command, so that it can be ended with all it started
};

/// The variables of `env` as "NAME=value" texts, with every pair of
/// `overrides` set on top of them (replacing a variable of the same name).
std::vector<std::string> command_environment(const Environment& env,
                                             const std::vector<std::pair<std::string, std::string>>& overrides);

/// Starts `command` through /bin/sh -c with exactly `environment` and
/// returns at once with the child's id, or -1 when no child could be made.
/// Its standard output is `output_fd` unless that is kKeepStandardOutput;
/// every other descriptor it gets is one the program has not marked
/// close-on-exec. It runs in the program's process group or, with
/// ProcessGroup::kOwn, in a new one whose id is its own. The caller waits for the child.
pid_t start_shell(const std::string& command, const std::vector<std::string>& environment, int output_fd,
                  ProcessGroup group = ProcessGroup::kShared);

}  // namespace tks
