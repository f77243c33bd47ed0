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
/// the file descriptor `standard_input`. A script named in
/// `ctx.options.script_name` before the call is a resident process's request:
/// every word of `args` is then the admin's, and a script that cannot be
/// opened answers with its status (404, 403 or 500) before the default
/// counter. Returns the exit status: 0, 1 when the script did not parse, 2 when
/// it cannot be opened, 3 for an unknown option under -l.
int run_visit(RunContext& ctx, const std::vector<std::string>& args, std::int64_t now, int standard_input);

}  // namespace tks
