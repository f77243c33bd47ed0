#include "driver/background_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "script/printer.h"
#include "script/shell_command.h"
#include "writer/quoting.h"

namespace tks {

namespace {

/// How the child between the program and the command ends.
enum BackgroundChildStatus { kChildStarted = 0, kChildFailed = 1 };

std::string count_text(const ScriptState& state, std::int64_t value) {
  return state.signed_count ? format_text("%" PRId64, value)
                            : format_text("%" PRIu64, static_cast<std::uint64_t>(value));
}

/// The count the script now stores: it moved on only when this visit counted.
std::int64_t stored_count(const RunContext& ctx) {
  const ScriptState& s = ctx.state;
  const std::int64_t count = s.vars[kVarCount];
  if (s.advance != 1 || ctx.inhibited != IA_CONCEDE || ctx.options.no_compile != 0) return count;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(count) +
                                   static_cast<std::uint64_t>(s.increment));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> background_environment(const RunContext& ctx) {
  const ScriptState& s = ctx.state;
  std::vector<std::pair<std::string, std::string>> vars;
  vars.emplace_back("TKSCOUNT", count_text(s, s.vars[kVarCount]));
  if (!s.sigma_mode) vars.emplace_back("TKSNEXT", count_text(s, stored_count(ctx)));
  vars.emplace_back("TKSVER", "3.0");
  if (ctx.options.script_name) vars.emplace_back("TKSFILE", canonical_path(*ctx.options.script_name));
  if (s.cookie) vars.emplace_back("TKSCOOKIE", *s.cookie);
  return vars;
}

bool start_background_command(RunContext& ctx) {
  if (!ctx.state.fork_command) return false;
  const std::vector<std::string> environment = command_environment(ctx.env, background_environment(ctx));
  // What is buffered now must leave once, from the parent.
  ctx.out.flush();
  ctx.printer.sink().flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The command's own result does not concern the counter. _exit: no
    // buffers of the parent are written again, no clean-up runs twice.
    _exit(start_shell(*ctx.state.fork_command, environment, kKeepStandardOutput) > 0 ? kChildStarted
                                                                                     : kChildFailed);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == kChildStarted;
}

}  // namespace tks
