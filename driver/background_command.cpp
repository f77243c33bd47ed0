#include "driver/background_command.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "script/printer.h"
#include "writer/quoting.h"

namespace tks {

namespace {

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

pid_t start_background_command(RunContext& ctx) {
  if (!ctx.state.fork_command) return -1;
  const std::vector<std::pair<std::string, std::string>> vars = background_environment(ctx);
  const std::string command = *ctx.state.fork_command;
  // What is buffered now must leave once, from the parent.
  ctx.out.flush();
  ctx.printer.sink().flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  for (const auto& [name, value] : vars) setenv(name.c_str(), value.c_str(), 1);
  // The command's own result does not concern the counter.
  if (std::system(command.c_str()) == -1) _exit(0);
  // _exit: no buffers of the parent are written again, no clean-up runs twice.
  _exit(0);
}

}  // namespace tks
