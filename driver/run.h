#pragma once
// One visit, from the command line to the exit status.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "script/clock.h"
#include "script/environment.h"

namespace tks {

/// Runs tickard with `args` (args[0] is the program name); returns the exit status.
/// A script named by no file is read from standard input.
int run_tickard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& env, const Clock& clock);

/// The same with the script's standard input given as `in`.
int run_tickard(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                const Environment& env, const Clock& clock);

}  // namespace tks
