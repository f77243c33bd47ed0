#pragma once
// The options of a visit: option letters, the number and the script name,
// from the script's "#!" line, the command line and the visitor's query, and
// the rules that tie options together.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/run_context.h"

namespace tks {

/// The variable every web server sets for a program it starts as a gateway.
inline constexpr const char* kGatewayVariable = "GATEWAY_INTERFACE";
/// The variable that holds the query of the visit.
inline constexpr const char* kQueryVariable = "QUERY_STRING";

/// True when a web server started this run (the gateway variable is set,
/// whatever its value).
bool started_by_web_server(const Environment& env);

/// The option letters a visitor may give, in lower case: the letters that
/// change how this one visit is shown or counted.
inline constexpr std::string_view kVisitorLetters = "0123456789agimnorstz";

/// A command line sorted by whose its words are, before any of them applies.
struct CommandLine {
  std::vector<std::string> args;          ///< the whole command line; args[0] is the program
  std::size_t own_from = 1;               ///< the command line's own words: from here ...
  std::size_t own_to = 1;                 ///< ... up to here; the words after are the visitor's
  std::optional<std::size_t> name_index;  ///< where the script's name stands, when it does
  bool name_given_apart = false;          ///< a resident process's request names the script

  /// The script's name, when the command line names one.
  std::optional<std::string> script_name() const;
};

/// Sorts `args`. The script's name is the first word that is neither an
/// option nor a number; when a web server started the run, the words after it
/// are the visitor's (a server passes a query without "=" as such words).
/// `name_given_apart`: the script is named elsewhere (a resident process's
/// request), and every word is the command line's own.
CommandLine sort_command_line(std::vector<std::string> args, const Environment& env, bool name_given_apart);

/// Whether the command line's own words leave -h in force, so that the run
/// ends with the usage before anything is opened.
bool asks_for_help(const CommandLine& command_line);

/// Sets the words before the script's name apart when they are the words of
/// the script's "#!" line `script_line`: the system passes that line on when
/// it starts the script as a program (as one word on Linux), and the line's
/// options apply once, as the line's.
void set_aside_script_line(CommandLine& command_line, const std::vector<std::string>& script_line);

/// The visitor's words: when a web server started the run, the words of its
/// query, or, without a query, the words after the script's name; otherwise
/// none.
std::vector<std::string> visitor_words(const CommandLine& command_line, const Environment& env);

/// Applies every option of a visit into `ctx.options` (and -i/-I into
/// `ctx.state.advance`), each source able to undo what an earlier one set:
/// - the "#!" line's words that begin with "-" (the author's), in full, but
///   for -l/-L in a resident process, which answers nothing but a web
///   server's requests: they need the headers, and -l on the line is for a
///   script that a page runs as a command, and for -a/-m/-z when the
///   command line publishes (the published script keeps its line);
/// - the command line's own words (the admin's, or those of a run by hand):
///   options, numbers, the script's name (unless already set);
/// - the visitor's words: only numbers and the letters of `kVisitorLetters`
///   (either case); every other word or letter is dropped without a word.
/// Dangling dashes, unknown letters and stray names of the first two are
/// reported straight to standard error, whatever -w says, and never stop the
/// run. Under -d, says what each source set.
void read_options(const CommandLine& command_line, const std::vector<std::string>& script_line,
                  const std::vector<std::string>& visitor, RunContext& ctx);

/// The options of a command line alone, as `read_options` reads them for a
/// script without a "#!" line.
void read_command_line(const std::vector<std::string>& args, RunContext& ctx);

/// Reads a number argument: its leading decimal digits as a signed 64-bit
/// value, clamped to the largest value when it is beyond the range.
std::int64_t read_count_argument(const std::string& arg);

/// The rules that tie options together, applied after the version and usage:
/// -n cancels -p; -p turns on portable, compile-only and elaborate; -l drops
/// the script's silence and redirect.
void apply_option_rules(RunContext& ctx);

}  // namespace tks
