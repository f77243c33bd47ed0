#include "driver/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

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

void read_option_letters(const std::string& arg, RunContext& ctx) {
  for (size_t i = 1; i < arg.size(); ++i) {
    if (apply_option_letter(arg[i], ctx)) continue;
    ctx.printer.write_straight(format_text("TKS Warning: Ignoring unknown option `-%c'.\n", arg[i]));
    ctx.options.help_request |= kHelpUnknownOption;
  }
}

/// One word of the visitor's: only what may change this one visit is taken,
/// and nothing is said about the rest, which a visitor could otherwise use to
/// fill the server's log.
void read_visitor_word(const std::string& arg, RunContext& ctx) {
  if (arg.size() > 1 && arg[0] == '-') {
    for (size_t i = 1; i < arg.size(); ++i) {
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[i])));
      if (kVisitorLetters.find(lower) != std::string_view::npos) apply_option_letter(arg[i], ctx);
    }
  } else if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
    ctx.options.count_override = read_count_argument(arg);
  }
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

void read_command_line(const std::vector<std::string>& args, RunContext& ctx) {
  const bool visitor_follows_name = started_by_web_server(ctx.env);
  for (size_t index = 1; index < args.size(); ++index) {
    const std::string& arg = args[index];
    if (visitor_follows_name && ctx.options.script_name) {
      read_visitor_word(arg, ctx);
    } else if (!arg.empty() && arg[0] == '-') {
      if (arg.size() == 1) {
        ctx.printer.write_straight(format_text("TKS Warning: Dangling dash in command line argument %i.\n",
                                               static_cast<int>(index)));
      } else {
        read_option_letters(arg, ctx);
      }
    } else if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
      ctx.options.count_override = read_count_argument(arg);
    } else if (!ctx.options.script_name) {
      ctx.options.script_name = arg;
    } else {
      ctx.printer.write_straight(format_text("TKS Warning: Ignoring unknown option `%s'.\n", arg.c_str()));
    }
  }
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
