#pragma once
// The command line of tickard: option letters, the number argument and the
// script name, and the rules that tie options together.

#include <string>
#include <string_view>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// The variable every web server sets for a program it starts as a gateway.
inline constexpr const char* kGatewayVariable = "GATEWAY_INTERFACE";

/// True when a web server started this run (the gateway variable is set,
/// whatever its value).
bool started_by_web_server(const Environment& env);

/// Reads `args` from index 1 on into `ctx.options` (and -i/-I into
/// `ctx.state.advance`). Dangling dashes, unknown letters and stray names are
/// reported straight to standard error, whatever -w says, and never stop the run.
///
/// When a web server started the run, the words after the script's name (the
/// first word that is neither an option nor a number) are the visitor's: a
/// server passes a query without "=" as such words. Of those only the number
/// and the letters of `kVisitorLetters` (either case) count, the letters that
/// change how this one visit is shown or counted; every other word or letter
/// is dropped without a word. The words before the name (a "#!" line's) are
/// the author's and read in full.
void read_command_line(const std::vector<std::string>& args, RunContext& ctx);

/// The option letters a visitor may give, in lower case.
inline constexpr std::string_view kVisitorLetters = "0123456789agimnorstz";

/// Reads a number argument: its leading decimal digits as a signed 64-bit
/// value, clamped to the largest value when it is beyond the range.
std::int64_t read_count_argument(const std::string& arg);

/// The rules that tie options together, applied after the version and usage:
/// -n cancels -p; -p turns on portable, compile-only and elaborate; -l drops
/// the script's silence and redirect.
void apply_option_rules(RunContext& ctx);

}  // namespace tks
