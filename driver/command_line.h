#pragma once
// The command line of tickard: option letters, the number argument and the
// script name, and the rules that tie options together.

#include <string>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// Reads `args` from index 1 on into `ctx.options` (and -i/-I into
/// `ctx.state.advance`). Dangling dashes, unknown letters and stray names are
/// reported straight to standard error, whatever -w says, and never stop the run.
void read_command_line(const std::vector<std::string>& args, RunContext& ctx);

/// Reads a number argument: its leading decimal digits as a signed 64-bit
/// value, clamped to the largest value when it is beyond the range.
std::int64_t read_count_argument(const std::string& arg);

/// The rules that tie options together, applied after the version and usage:
/// -n cancels -p; -p turns on portable, compile-only and elaborate; -l drops
/// the script's silence and redirect.
void apply_option_rules(RunContext& ctx);

}  // namespace tks
