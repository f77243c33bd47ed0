// Counter text (text characters, groups, reversal, minimum digits) and expiry.

#include <cinttypes>
#include <cstdint>
#include <string_view>

#include "script/builtin_defaults.h"
#include "script/parser_internal.h"

namespace tks {

namespace {

/// One year of seconds: the longest expiry a counter image may carry.
constexpr std::int32_t kMaxExpires = 31536000;

/// A text character from a number: its low byte, or 0 (left out) for control codes.
char text_char_from_code(std::uint64_t code) {
  const unsigned byte = static_cast<unsigned>(code & 0xffu);
  return byte < 32 ? '\0' : static_cast<char>(byte);
}

bool is_group_separator(int token, std::int64_t value) {
  return token == TK_KERNCLASS && value >= KC_COMMAS && value <= KC_DOTS;
}

}  // namespace

// comma|colon|dash|time|zone =|:= value | ... none | ... default
ParseResult Parser::parse_text_char(int id) {
  const int token = next();
  if (token == '=' || token == TK_ASSIGN) return parse_text_char_value(id);
  if (is_none_or_default(token)) {
    // `default` means this build's character, as `kern default` does.
    if (storing()) state_.text_chars[id] = token == TK_NONE ? '\0' : builtin::kTextChars[id];
    return PR_DONE;
  }
  return reject(token, "Expected `none' or `='");
}

// (after `=`) number | variable | "c" | $VALUE [!] | a character such as `.` or `minus`
ParseResult Parser::parse_text_char_value(int id) {
  // Read with punctuation kept, so that `comma = .` names the full stop instead of
  // the lexer dropping it and taking the next statement's first word as the value.
  ++lexer_.expression_depth;
  const int token = next();
  --lexer_.expression_depth;
  // Negative values give their magnitude in signed mode.
  auto magnitude = [this](std::int64_t value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    return state_.signed_count && value < 0 ? 0 - bits : bits;
  };
  char chosen = '\0';
  if (token == TK_NUMBER) {
    chosen = text_char_from_code(static_cast<std::uint64_t>(lexer_.token_value));
  } else if (token == TK_VARIABLE) {
    chosen = text_char_from_code(magnitude(state_.vars[lexer_.token_value]));
  } else if (token == TK_STRING) {
    const std::string_view text = lexer_.token_text().c_str();
    if (text.size() > 1) {
      ctx_.printer.report_syntax_error_token();
      unread(token);
      return PR_DONE;
    }
    const unsigned char first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    chosen = first >= 32 && first <= 127 ? static_cast<char>(first) : '\0';
  } else if (token == TK_VALUE) {
    const std::int64_t number = lexer_.token_value;
    const unsigned char first = static_cast<unsigned char>(lexer_.token_text().c_str()[0]);
    const int after = next();
    if (after == '!') {
      chosen = text_char_from_code(magnitude(number));
    } else {
      unread(after);
      chosen = first >= 32 ? static_cast<char>(first) : '\0';
    }
  } else if (token < 32) {
    // Control characters and the end of input leave the character out.
    chosen = '\0';
  } else if (token <= 255) {
    chosen = static_cast<char>(token);
  } else {
    ctx_.printer.report_syntax_error_token();
    unread(token);
    return PR_DONE;
  }
  if (storing()) state_.text_chars[id] = chosen;
  return PR_DONE;
}

void Parser::store_group_size(std::int64_t size) {
  if (!storing()) return;
  // A size whose low 32 bits are 0 would be stored as 0; the renderer divides by it.
  if (size <= 0 || static_cast<std::uint32_t>(size) == 0) {
    ctx_.printer.report_warning("Overriding `group %" PRId64 "' with `group default'", size);
    state_.group_size = 3;
  } else {
    state_.group_size = static_cast<unsigned>(size);
  }
}

// group N [commas|spaces|dots] | group commas|spaces|dots [N] | group none|default
ParseResult Parser::parse_group() {
  static constexpr const char* kExpected = "Expected group value, group separator, or `default'";
  const ValueRead value = read_value();
  if (value.is_number()) {
    store_group_size(value.number);
    const int token = next();
    if (is_group_separator(token, lexer_.token_value)) {
      if (storing()) state_.group_separator = static_cast<unsigned>(lexer_.token_value);
    } else {
      unread(token);
    }
    return PR_DONE;
  }
  if (value.token == TK_KERNCLASS) {
    if (!is_group_separator(value.token, lexer_.token_value)) return reject(value.token, kExpected);
    if (storing()) state_.group_separator = static_cast<unsigned>(lexer_.token_value);
    const ValueRead size = read_value();
    if (size.is_number()) {
      store_group_size(size.number);
    } else {
      unread(size.token);
    }
    return PR_DONE;
  }
  if (is_none_or_default(value.token)) {
    if (storing()) {
      state_.group_size = 3;
      state_.group_separator = KC_COMMAS;
    }
    return PR_DONE;
  }
  return reject(value.token, kExpected);
}

// reverse [digits|commas [none|default]] | reverse none|default
ParseResult Parser::parse_reverse() {
  const int token = next();
  if (token == TK_KERNCLASS) {
    if (lexer_.token_value == KC_DIGITS) return parse_switch(state_.reverse_digits, true, true);
    if (lexer_.token_value == KC_COMMAS) return parse_switch(state_.reverse_commas, true, true);
    return reject(token, "Expected `digits', `commas', `default', `none', or next keyword");
  }
  // Plain `reverse` reverses digits and separators alike.
  const int reversed = is_none_or_default(token) ? 0 : 1;
  if (!is_none_or_default(token)) unread(token);
  if (storing()) state_.reverse_digits = state_.reverse_commas = reversed;
  return PR_DONE;
}

// mindigits N|none|default
ParseResult Parser::parse_mindigits() {
  const ValueRead value = read_value();
  if (!value.is_amount()) return reject(value.token, "Expected minimum number of digits");
  const std::uint64_t digits = static_cast<std::uint64_t>(value.amount());
  if (storing()) state_.min_digits = digits == 0 ? 1 : digits > 127 ? 127 : static_cast<int>(digits);
  return PR_DONE;
}

// expires N|none|default   (`none` is the longest expiry, `default` none at all)
ParseResult Parser::parse_expires() {
  const ValueRead value = read_value();
  if (!value.is_amount()) return reject(value.token, "Expected expiration value (seconds from now)");
  std::int32_t seconds = value.token == TK_NONE ? kMaxExpires : static_cast<std::int32_t>(value.amount());
  if (seconds > kMaxExpires) seconds = kMaxExpires;
  if (storing()) state_.expires = seconds;
  return PR_DONE;
}

}  // namespace tks
