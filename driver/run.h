#pragma once
// One visit, from the command line to the exit status.

#include <string>
#include <vector>

#include "script/byte_sink.h"
#include "script/clock.h"
#include "script/environment.h"

namespace tks {

/// Runs tickard with `args` (args[0] is the program name), answering into
/// `out` with diagnostics in `err`; returns the exit status. A script named
/// by no file is read from the file descriptor `standard_input`.
int run_tickard(const std::vector<std::string>& args, int standard_input, ByteSink& out, ByteSink& err,
                const Environment& env, const Clock& clock);

}  // namespace tks
