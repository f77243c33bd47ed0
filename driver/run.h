#pragma once
// One visit, from the command line to the exit status.

#include <ostream>
#include <string>
#include <vector>

#include "script/clock.h"
#include "script/environment.h"

namespace tks {

/// Runs tickard with `args` (args[0] is the program name); returns the exit status.
int run_tickard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& env, const Clock& clock);

}  // namespace tks
