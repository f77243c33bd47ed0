#include "driver/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "driver/option_words.h"

namespace tks {

namespace {

/// Letters that turn one RunOptions flag on (lower case) or off (capital).
struct FlagLetter {
  char letter;
  int RunOptions::*flag;
};
constexpr FlagLetter kFlagLetters[] = {
    {'c', &RunOptions::compile_only}, {'d', &RunOptions::debug},           {'e', &RunOptions::elaborate},
    {'g', &RunOptions::gallery},      {'k', &RunOptions::make_mode},       {'l', &RunOptions::local_use},
    {'n', &RunOptions::no_compile},   {'o', &RunOptions::omit_separators}, {'p', &RunOptions::publish},
    {'r', &RunOptions::no_redirect},  {'s', &RunOptions::not_silent},      {'t', &RunOptions::text_output},
    {'v', &RunOptions::show_version}, {'w', &RunOptions::warnings},
};

/// Letters that set or clear one bit of what is displayed instead of the count.
struct DisplayLetter {
  char letter;
  unsigned bit;
};
constexpr DisplayLetter kDisplayLetters[] = {{'a', kShowDate}, {'m', kShowTime}, {'z', kShowZone}};

/// Applies one option letter; false when the letter means nothing.
bool apply_option_letter(char letter, RunContext& ctx) {
  RunOptions& o = ctx.options;
  if (letter >= '0' && letter <= '9') {
    o.digits_override = static_cast<unsigned>(letter - '0');
    return true;
  }
  const bool on = std::islower(static_cast<unsigned char>(letter)) != 0;
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (const FlagLetter& f : kFlagLetters) {
    if (f.letter != lower) continue;
    o.*f.flag = on ? 1 : 0;
    return true;
  }
  for (const DisplayLetter& d : kDisplayLetters) {
    if (d.letter != lower) continue;
    o.display_request = on ? (o.display_request | d.bit) : (o.display_request & ~d.bit);
    return true;
  }
  if (lower == 'h') {
    o.help_request = on ? (o.help_request | kHelpAsked) : (o.help_request & ~kHelpAsked);
    return true;
  }
  if (lower == 'i') {
    ctx.state.advance = on ? 0 : 1;
    return true;
  }
  return false;
}

/// What the words of one source set, for the debug trace.
struct SourceTrace {
  std::string letters;                 ///< every letter that took effect, in order
  std::optional<std::int64_t> number;  ///< the last number
};

/// The word of options a trusted source (the author, the admin) gave; the
/// letters of `left_out` (lower case) are passed over without a word.
void read_option_word(const std::string& arg, std::size_t index, RunContext& ctx, SourceTrace& trace,
                      std::string_view left_out = {}) {
  if (arg.size() == 1) {
    ctx.printer.write_straight(
        format_text("TKS Warning: Dangling dash in command line argument %i.\n", static_cast<int>(index)));
    return;
  }
  for (std::size_t i = 1; i < arg.size(); ++i) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[i])));
    if (left_out.find(lower) != std::string_view::npos) continue;
    if (apply_option_letter(arg[i], ctx)) {
      trace.letters += arg[i];
      continue;
    }
    ctx.printer.write_straight(format_text("TKS Warning: Ignoring unknown option `-%c'.\n", arg[i]));
    ctx.options.help_request |= kHelpUnknownOption;
  }
}

bool is_option_word(const std::string& arg) { return !arg.empty() && arg[0] == '-'; }
bool is_number_word(const std::string& arg) {
  return !arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]));
}

void read_number_word(const std::string& arg, RunContext& ctx, SourceTrace& trace) {
  ctx.options.count_override = read_count_argument(arg);
  trace.number = ctx.options.count_override;
}

/// One word of the visitor's: only what may change this one visit is taken,
/// and nothing is said about the rest, which a visitor could otherwise use to
/// fill the server's log.
void read_visitor_word(const std::string& arg, RunContext& ctx, SourceTrace& trace) {
  if (arg.size() > 1 && arg[0] == '-') {
    for (std::size_t i = 1; i < arg.size(); ++i) {
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[i])));
      if (kVisitorLetters.find(lower) == std::string_view::npos) continue;
      apply_option_letter(arg[i], ctx);
      trace.letters += arg[i];
    }
  } else if (is_number_word(arg)) {
    read_number_word(arg, ctx, trace);
  }
}

/// What a source set: the last letter of each option (the digits are one),
/// in their order, then the number. Short whatever the words were, so a
/// visitor's long query cannot fill the server's log.
std::string describe(const SourceTrace& trace) {
  std::string kept;
  std::string seen;
  for (auto letter = trace.letters.rbegin(); letter != trace.letters.rend(); ++letter) {
    const unsigned char c = static_cast<unsigned char>(*letter);
    const char option = std::isdigit(c) ? '0' : static_cast<char>(std::tolower(c));
    if (seen.find(option) != std::string::npos) continue;
    seen += option;
    kept.insert(kept.begin(), *letter);
  }
  std::string text = kept.empty() ? "" : "-" + kept;
  if (trace.number) text += (text.empty() ? "" : " ") + std::to_string(*trace.number);
  return text;
}

void report_source(RunContext& ctx, const char* source, const SourceTrace& trace) {
  const std::string set = describe(trace);
  if (!set.empty()) ctx.printer.report_debug("Options from %s: %s", source, set.c_str());
}

}  // namespace

bool started_by_web_server(const Environment& env) { return env.get(kGatewayVariable).has_value(); }

std::int64_t read_count_argument(const std::string& arg) {
  errno = 0;
  const long long value = std::strtoll(arg.c_str(), nullptr, 10);
  // The argument starts with a digit, so only an overflow can make it fail.
  if (errno == ERANGE) return INT64_MAX;
  return value;
}

std::optional<std::string> CommandLine::script_name() const {
  if (!name_index) return std::nullopt;
  return args[*name_index];
}

CommandLine sort_command_line(std::vector<std::string> args, const Environment& env, bool name_given_apart) {
  CommandLine command_line;
  command_line.args = std::move(args);
  command_line.own_to = command_line.args.size();
  command_line.name_given_apart = name_given_apart;
  if (name_given_apart) return command_line;
  for (std::size_t index = 1; index < command_line.args.size(); ++index) {
    const std::string& arg = command_line.args[index];
    if (is_option_word(arg) || is_number_word(arg)) continue;
    command_line.name_index = index;
    if (started_by_web_server(env)) command_line.own_to = index + 1;
    break;
  }
  return command_line;
}

namespace {

/// Whether the command line's own words leave the option `letter` on: its
/// capital, later, turns it off again.
bool leaves_on(const CommandLine& command_line, char letter) {
  const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  bool on = false;
  for (std::size_t index = command_line.own_from; index < command_line.own_to; ++index) {
    const std::string& arg = command_line.args[index];
    if (!is_option_word(arg)) continue;
    for (const char each : arg) {
      if (each == letter) on = true;
      if (each == capital) on = false;
    }
  }
  return on;
}

}  // namespace

bool asks_for_help(const CommandLine& command_line) { return leaves_on(command_line, 'h'); }

void set_aside_script_line(CommandLine& command_line, const std::vector<std::string>& script_line) {
  if (!command_line.name_index || script_line.empty()) return;
  std::vector<std::string> before_name;
  for (std::size_t index = command_line.own_from; index < *command_line.name_index; ++index) {
    for (std::string& word : split_at_blanks(command_line.args[index])) before_name.push_back(std::move(word));
  }
  if (before_name == script_line) command_line.own_from = *command_line.name_index;
}

std::vector<std::string> visitor_words(const CommandLine& command_line, const Environment& env) {
  if (!started_by_web_server(env)) return {};
  if (const std::optional<std::string> query = env.get(kQueryVariable)) return query_words(*query);
  const auto first = command_line.args.begin() + static_cast<std::ptrdiff_t>(command_line.own_to);
  return std::vector<std::string>(first, command_line.args.end());
}

void read_options(const CommandLine& command_line, const std::vector<std::string>& script_line,
                  const std::vector<std::string>& visitor, RunContext& ctx) {
  SourceTrace from_script_line;
  // Publishing by hand writes the script with its "#!" line, so the line's
  // date, time and zone requests stay the script's own and do not stop the
  // publishing, as they would when given on the command line itself.
  const std::string_view left_out = command_line.name_given_apart       ? "l"
                                    : leaves_on(command_line, 'p') ? "amz"
                                                                   : "";
  for (std::size_t index = 0; index < script_line.size(); ++index) {
    if (!is_option_word(script_line[index])) continue;
    read_option_word(script_line[index], index + 1, ctx, from_script_line, left_out);
  }
  SourceTrace from_command_line;
  for (std::size_t index = command_line.own_from; index < command_line.own_to; ++index) {
    const std::string& arg = command_line.args[index];
    if (is_option_word(arg)) {
      read_option_word(arg, index, ctx, from_command_line);
    } else if (is_number_word(arg)) {
      read_number_word(arg, ctx, from_command_line);
    } else if (!ctx.options.script_name) {
      ctx.options.script_name = arg;
    } else {
      ctx.printer.write_straight(format_text("TKS Warning: Ignoring unknown option `%s'.\n", arg.c_str()));
    }
  }
  SourceTrace from_query;
  for (const std::string& word : visitor) read_visitor_word(word, ctx, from_query);
  report_source(ctx, "the `#!' line", from_script_line);
  report_source(ctx, "the command line", from_command_line);
  report_source(ctx, "the query", from_query);
}

void read_command_line(const std::vector<std::string>& args, RunContext& ctx) {
  const CommandLine command_line = sort_command_line(args, ctx.env, ctx.options.script_name.has_value());
  read_options(command_line, {}, visitor_words(command_line, ctx.env), ctx);
}

void apply_option_rules(RunContext& ctx) {
  RunOptions& o = ctx.options;
  if (o.no_compile) {
    o.publish = 0;
  } else if (o.publish) {
    ctx.state.portable = 1;
    o.compile_only = 1;
    o.elaborate = 1;
    if (o.script_name && !o.script_name->empty()) {
      const size_t slash = o.script_name->rfind('/');
      o.script_base_name = slash == std::string::npos ? *o.script_name : o.script_name->substr(slash + 1);
    }
  }
  if (o.local_use) {
    o.not_silent = 1;
    o.no_redirect = 1;
  }
}

}  // namespace tks
