#pragma once
// The background command: the script's `fork` command, run in a child process
// with the counter's values in its environment while the parent draws.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// The variables the command gets, in the order they are set:
/// TKSCOUNT, TKSNEXT (not in sigma mode), TKSVER, TKSFILE (script from a
/// file only), TKSCOOKIE (when the script has a cookie).
std::vector<std::pair<std::string, std::string>> background_environment(const RunContext& ctx);

/// Starts `fork_command` in a child process and returns at once in the parent
/// with the child's id (-1 when no child could be made; the run goes on without
/// it). The child sets the variables, runs the command through /bin/sh and ends
/// with status 0, without writing anything the parent had buffered.
pid_t start_background_command(RunContext& ctx);

}  // namespace tks
