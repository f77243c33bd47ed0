#include "driver/run.h"

#include <iostream>

#include "driver/run_sequence.h"
#include "script/run_context.h"

namespace tks {

int run_tickard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& env, const Clock& clock) {
  return run_tickard(args, std::cin, out, err, env, clock);
}

int run_tickard(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                const Environment& env, const Clock& clock) {
  // The clock is read before anything else, so every value of the run agrees.
  const std::int64_t now = clock.now();
  RunContext ctx(out, err, env);
  return run_visit(ctx, args, now, in);
}

}  // namespace tks
