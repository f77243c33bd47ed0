#include "driver/run.h"

#include "driver/run_sequence.h"
#include "script/run_context.h"

namespace tks {

int run_tickard(const std::vector<std::string>& args, int standard_input, ByteSink& out, ByteSink& err,
                const Environment& env, const Clock& clock) {
  // The clock is read before anything else, so every value of the run agrees.
  const std::int64_t now = clock.now();
  RunContext ctx(out, err, env);
  // A CGI visit's environment is the one the server gives the program.
  ctx.command_time_limit = command_time_limit(env.get(kCommandSecondsVariable));
  return run_visit(ctx, args, now, standard_input);
}

int run_script_visit(const std::vector<std::string>& args, const std::string& script_name, ByteSink& out,
                     ByteSink& err, const Environment& env, const Clock& clock, const ResidentProcess& resident) {
  const std::int64_t now = clock.now();
  RunContext ctx(out, err, env);
  ctx.options.script_name = script_name;
  ctx.picture_cache = resident.pictures;
  ctx.file_size_signal_caught = resident.file_size_signal_caught;
  ctx.command_time_limit = resident.command_time_limit;
  return run_visit(ctx, args, now, kNoStandardInput);
}

}  // namespace tks
