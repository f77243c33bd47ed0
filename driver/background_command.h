#pragma once
// The background command: the script's `fork` command, run in a child process
// with the counter's values in its environment while the parent draws.

#include <string>
#include <utility>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// The variables the command gets, in the order they are set:
/// TKSCOUNT, TKSNEXT (not in sigma mode), TKSVER, TKSFILE (script from a
/// file only), TKSCOOKIE (when the script has a cookie).
std::vector<std::pair<std::string, std::string>> background_environment(const RunContext& ctx);

/// Starts `fork_command` through /bin/sh, with the visit's variables and
/// those above as its whole environment, and returns while it runs; false
/// when it could not be started (the run goes on without it). The command
/// runs in a grandchild that nobody waits for, so a resident server that
/// starts one per request leaves no ended child behind; the child between
/// them ends at once and is waited for here. Nothing the parent had buffered
/// is written twice.
bool start_background_command(RunContext& ctx);

}  // namespace tks
