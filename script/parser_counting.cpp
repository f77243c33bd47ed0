// Counting and time: assignments, the step, the value stack, resets, the stamp, the clock.

#include <cstdint>
#include <limits>

#include "script/parser_internal.h"

namespace tks {

namespace {

bool is_assignment_operator(int token) {
  switch (token) {
    case '=':
    case TK_ASSIGN:
    case TK_ADD_ASSIGN:
    case TK_SUB_ASSIGN:
    case TK_MUL_ASSIGN:
    case TK_DIV_ASSIGN:
    case TK_MOD_ASSIGN:
    case TK_AND_ASSIGN:
    case TK_OR_ASSIGN:
    case TK_XOR_ASSIGN:
      return true;
    default:
      return false;
  }
}

std::int64_t wrap(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }

/// The variable's new value after `variable op= operand`, modulo 2^64. Division and
/// remainder by 0 leave it unchanged; the lowest signed value divided by -1 wraps.
std::int64_t assign(int op, std::int64_t variable, std::int64_t operand, bool is_signed) {
  const std::uint64_t v = static_cast<std::uint64_t>(variable);
  const std::uint64_t e = static_cast<std::uint64_t>(operand);
  const bool overflows = is_signed && variable == std::numeric_limits<std::int64_t>::min() && operand == -1;
  // clang-format off
  switch (op) {
    case TK_ADD_ASSIGN: return wrap(v + e);
    case TK_SUB_ASSIGN: return wrap(v - e);
    case TK_MUL_ASSIGN: return wrap(v * e);
    case TK_DIV_ASSIGN:
      if (operand == 0) return variable;
      if (overflows) return variable;
      return is_signed ? variable / operand : wrap(v / e);
    case TK_MOD_ASSIGN:
      if (operand == 0) return variable;
      if (overflows) return 0;
      return is_signed ? variable % operand : wrap(v % e);
    case TK_AND_ASSIGN: return wrap(v & e);
    case TK_OR_ASSIGN: return wrap(v | e);
    case TK_XOR_ASSIGN: return wrap(v ^ e);
    default: return operand;  // `=` and `:=`
  }
  // clang-format on
}

std::int64_t negate(std::int64_t value) { return wrap(0 - static_cast<std::uint64_t>(value)); }

}  // namespace

// a|b|c|d|count =|:=|+=|-=|*=|/=|%=|&=|(bar)=|^= expression | a|b|c|d|count ++|--
ParseResult Parser::parse_assignment(int index) {
  // Any statement on the count takes it back from a print text, even a malformed one.
  if (index == kVarCount && storing()) {
    state_.print_text.reset();
    state_.print_sets_count = 0;
  }
  std::int64_t& variable = state_.vars[index];
  const int op = next();
  if (op == TK_INC || op == TK_DEC) {
    if (storing()) variable = assign(op == TK_INC ? TK_ADD_ASSIGN : TK_SUB_ASSIGN, variable, 1, false);
    return PR_DONE;
  }
  if (!is_assignment_operator(op)) {
    return reject(op, "Expected `=', `+=', `-=', `*=', `/=', `%=', `&=', `|=', `^=', `++', or `--'");
  }
  const ValueRead value = read_value();
  if (!value.is_number()) return reject(value.token, "Expected numeric expression");
  if (storing()) variable = assign(op, variable, value.number, state_.signed_count != 0);
  return PR_DONE;
}

// signed | unsigned
ParseResult Parser::parse_signedness(int word) {
  if (storing()) state_.signed_count = word == TK_SIGNED ? 1 : 0;
  return PR_DONE;
}

// increment N | increment [low, high]
ParseResult Parser::parse_increment() {
  const ValueRead value = read_value();
  if (value.is_number()) {
    if (storing()) state_.set_increment_range(value.number, value.number);
    return PR_DONE;
  }
  if (value.token != '[') return reject(value.token, "Expected increment value or range");
  const ValueRead low = read_value();
  if (!low.is_number()) return reject(low.token, "Expected increment lower range");
  const ValueRead high = read_value();
  if (!high.is_number()) return reject(high.token, "Expected increment upper range");
  if (storing()) state_.set_increment_range(low.number, high.number);
  const int token = next();
  if (token != ']') return reject(token, "Expected `]'");
  return PR_DONE;
}

// fudge F|none|default   (a random step from 1 to 2k - 1, whose mean is k = F mod 1024)
ParseResult Parser::parse_fudge() {
  const ValueRead value = read_value();
  if (!value.is_amount()) return reject(value.token, "Expected fudge factor");
  if (!storing()) return PR_DONE;
  if (!value.is_number()) {
    state_.set_increment_range(1, 1);
    return PR_DONE;
  }
  const std::int64_t factor = state_.signed_count && value.number < 0 ? negate(value.number) : value.number;
  const std::int64_t k = factor & 1023;
  state_.set_increment_range(1, 2 * k - 1);
  return PR_DONE;
}

// sigma S M   (the count becomes M plus a random value from -S to S)
ParseResult Parser::parse_sigma() {
  const ValueRead spread = read_value();
  if (!spread.is_number()) return reject(spread.token, "Expected sigma value");
  const ValueRead mean = read_value();
  if (!mean.is_number()) return reject(mean.token, "Expected mean value");
  if (storing()) {
    state_.set_increment_range(spread.number, negate(spread.number));
    state_.sigma_mode = 1;
    state_.sigma_mean = mean.number;
  }
  return PR_DONE;
}

// push E
ParseResult Parser::parse_push() {
  const ValueRead value = read_value();
  if (!value.is_number()) return reject(value.token, "Nothing to push");
  if (storing()) {
    state_.stack[state_.stack_top % kValueStackSize] = value.number;
    state_.stack_top = (state_.stack_top + 1) % kValueStackSize;
  }
  return PR_DONE;
}

// reset daily|weekly|monthly|annually|annualy|yearly|none|default
ParseResult Parser::parse_reset() {
  const int token = next();
  if (token != TK_PERIOD && !is_none_or_default(token)) {
    return reject(token, "Expected `none', `daily', `weekly', `monthly', or `annually'");
  }
  if (storing()) state_.reset = token == TK_PERIOD ? static_cast<int>(lexer_.token_value) : 0;
  return PR_DONE;
}

// @ [year [month [day [week]]]]
ParseResult Parser::parse_stamp() {
  static constexpr int ScriptState::*kFields[] = {&ScriptState::stamp_year, &ScriptState::stamp_month,
                                                  &ScriptState::stamp_day, &ScriptState::stamp_week};
  for (int ScriptState::*field : kFields) {
    const int token = next();
    if (token != TK_NUMBER) {
      unread(token);
      return PR_DONE;
    }
    // The stamp is the record of the last visit, not a setting: it is kept even in skipped branches.
    state_.*field = static_cast<int>(lexer_.token_value);
  }
  return PR_DONE;
}

// stz|utc [+ N | - N | default]
ParseResult Parser::parse_time_zone(int zone) {
  if (storing()) {
    state_.time_zone = zone;
    state_.zone_offset = 0;
  }
  const int token = next();
  if (token == TK_DEFAULT) {
    if (storing()) state_.time_zone = 0;
    return PR_DONE;
  }
  if (token != '+' && token != '-') {
    unread(token);
    return PR_DONE;
  }
  const ValueRead offset = read_value();
  if (!offset.is_number()) return reject(offset.token, "Expected time zone offset in seconds");
  if (storing()) state_.zone_offset = token == '-' ? negate(offset.number) : offset.number;
  return PR_DONE;
}

}  // namespace tks
