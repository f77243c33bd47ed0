#pragma once
// The fixed sequence of one visit: command line, script, count, rewrite,
// background command, drawing, make mode, exit status.

#include <cstdint>
#include <string>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// The standard input of a visit that must never read one.
inline constexpr int kNoStandardInput = -1;

/// Runs one visit for `ctx` with the command line `args` (args[0] is the
/// program name), started at `now`. A script named by no file is read from
/// the file descriptor `standard_input`. Returns the exit status: 0, 1 when the script did not parse, 2 when
/// it cannot be opened, 3 for an unknown option under -l.
int run_visit(RunContext& ctx, const std::vector<std::string>& args, std::int64_t now, int standard_input);

}  // namespace tks
