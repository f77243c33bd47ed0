// Environment values and command output: texts that also carry a number.

#include <cstdlib>

#include "script/command_substitution.h"
#include "script/lexer_impl.h"

namespace tks {

namespace {

bool is_ascii_alnum(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// Reads a text as a number: leading blanks skipped, then an optional sign,
/// then hexadecimal after "0x" or "0X", octal after another leading 0, decimal
/// otherwise, up to the first character that does not fit. A minus sign
/// negates modulo 2^64; a magnitude above 2^64-1 gives 2^64-1 whatever the
/// sign; no digits give 0.
std::int64_t text_as_number(const std::string& text) {
  // strtoull has exactly these rules, overflow included (it gives ULLONG_MAX).
  return static_cast<std::int64_t>(std::strtoull(text.c_str(), nullptr, 0));
}

}  // namespace

int Lexer::Impl::read_environment_value() {
  std::string name;
  int d = get();
  if (d == '(') {
    read_bracketed_name(')', name);
  } else if (d == '{') {
    read_bracketed_name('}', name);
  } else {
    while (is_ascii_alnum(d) && name.size() < kTokenTextLimit) {
      name.push_back(static_cast<char>(d));
      d = get();
    }
    unget(d);
  }
  cut_at_nul(name);
  const std::optional<std::string> value = ctx.env.get(name);
  if (!value) return yield_value(std::string());
  return yield_value(value->substr(0, kTokenTextLimit));
}

void Lexer::Impl::read_bracketed_name(int close, std::string& name) {
  for (;;) {
    const int c = get();
    if (c < 0 || c == close) return;
    if (c == '\n') {
      count_newline();
      return;
    }
    // The character after the longest name is dropped and ends the name.
    if (name.size() == kTokenTextLimit) return;
    name.push_back(static_cast<char>(c));
  }
}

int Lexer::Impl::read_command() {
  std::string command;
  for (;;) {
    int c = get();
    if (c < 0 || c == '`') break;
    if (c == '\n') {
      count_newline();
      break;
    }
    // The character after the longest command is dropped and ends the command.
    if (command.size() == kTokenTextLimit) break;
    if (c == '\\') {
      c = get();
      if (c < 0) break;
      if (c == '\n') {
        // A continued line: this newline and any that follow are skipped.
        count_newline();
        while ((c = get()) == '\n') count_newline();
        unget(c);
        continue;
      }
    }
    command.push_back(static_cast<char>(c));
  }
  cut_at_nul(command);
  const CommandOutput output = command_output(command, ctx.env, ctx.command_time_limit);
  if (output.stopped) report_stopped_command();
  return yield_value(output.text);
}

void Lexer::Impl::report_stopped_command() {
  const std::string& file = ctx.position.include_name ? *ctx.position.include_name
                            : ctx.options.script_name ? *ctx.options.script_name
                                                      : std::string("standard input");
  ctx.printer.write_straight(format_text(
      "TKS Error: The command in line %u of %s ran longer than %d seconds and was stopped; the visit goes on "
      "without its output (%s in the program's environment sets the limit).\n",
      ctx.position.line_number, file.c_str(), ctx.command_time_limit, kCommandSecondsVariable));
}

int Lexer::Impl::yield_value(const std::string& value_text) {
  std::string& shown = text();
  shown = value_text;
  cut_at_nul(shown);
  owner.token_value = text_as_number(shown);
  return TK_VALUE;
}

}  // namespace tks
