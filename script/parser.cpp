// The statement dispatch and the helpers every statement shares.

#include "script/parser.h"

#include <new>

#include "script/parser_internal.h"

namespace tks {

namespace {

constexpr ColourFields kBkgFields = {&ScriptState::bkg_red, &ScriptState::bkg_green, &ScriptState::bkg_blue};
constexpr ColourFields kInvisFields = {&ScriptState::invis_red, &ScriptState::invis_green,
                                       &ScriptState::invis_blue};

}  // namespace

int parse_script(RunContext& ctx, Lexer& lexer) {
  Parser parser(ctx, lexer);
  const ParseResult result = parser.parse_block();
  return result == PR_DONE && !parser.value_after_unknown_word ? 0 : 1;
}

// clang-format off
// (One row per statement keyword: the dispatch table reads best as a table.)
// Each group is one family of statements: script/parser_<family>.cpp reads
// them and writer/<family>_statements.cpp writes them back.
ParseResult Parser::parse_statement() {
  const int token = next();
  switch (token) {
    case TK_EOF:        return parse_end_of_input();

    // graphics: the Graphics, their colours and transparency.
    case TK_SHEBANG:    return parse_shebang();
    case TK_DEFINE:     return parse_graphic(static_cast<int>(lexer_.token_value));
    case TK_BKG:        return parse_colour(kBkgFields);
    case TK_INVIS:      return parse_colour(kInvisFields);
    case TK_COLORIZE:   return parse_colorize();
    case TK_TRANS:      return parse_switch(state_.trans, true, true);
    case TK_OPTIMIZE:   return parse_switch(state_.optimize, true, true);

    // layout: room, frame, orientation, alignment and shift.
    case TK_FRAME:      return parse_frame();
    case TK_PAD:        return parse_pad();
    case TK_KERN:       return parse_kern();
    case TK_ALIGN:      return parse_align();
    case TK_SHIFT:      return parse_shift();
    case TK_VERTICAL:   return parse_direction(token);
    case TK_HORIZONTAL: return parse_direction(token);

    // text: the counter text, then the script options.
    case TK_SEPARATOR:  return parse_text_char(static_cast<int>(lexer_.token_value));
    case TK_GROUP:      return parse_group();
    case TK_REVERSE:    return parse_reverse();
    case TK_MINDIGITS:  return parse_mindigits();
    case TK_PORTABLE:   return parse_switch(state_.portable, true, true);
    case TK_NOCOMPILE:  return parse_switch(state_.nocompile, true, true);
    case TK_SECURE:     return parse_switch(state_.secure, true, false);
    case TK_EXPIRES:    return parse_expires();

    // counting: counting and time.
    case TK_VARIABLE:   return parse_assignment(static_cast<int>(lexer_.token_value));
    case TK_SIGNED:     return parse_signedness(token);
    case TK_UNSIGNED:   return parse_signedness(token);
    case TK_INCREMENT:  return parse_increment();
    case TK_FUDGE:      return parse_fudge();
    case TK_SIGMA:      return parse_sigma();
    case TK_PUSH:       return parse_push();
    case TK_RESET:      return parse_reset();
    case TK_AT:         return parse_stamp();
    case TK_SECONDS:    return parse_switch(state_.seconds, true, true);
    case TK_TIMEZONE:   return parse_time_zone(static_cast<int>(lexer_.token_value));

    // actions: what a run does besides drawing.
    case TK_SILENT:     return parse_switch(state_.silent, true, false);
    case TK_PRINT:      return parse_print();
    case TK_REDIRECT:   return parse_redirect();
    case TK_COOKIE:     return parse_cookie();
    case TK_FORK:       return parse_fork();

    // rules: when a visit is not counted, where it is sent.
    case TK_INHIBIT:    return parse_inhibit(static_cast<InhibitAction>(lexer_.token_value));
    case TK_RELAY:      return parse_relay(static_cast<RelayAction>(lexer_.token_value));

    // blocks: blocks and control flow.
    case '{':           return parse_begin();
    case '}':           return PR_END;
    case TK_IF:         return parse_if();
    case TK_TRI:        return parse_tri();
    case '[':           return parse_array();
    case TK_INCLUDE:    return parse_include();

    // Words that only continue a statement land here too; the token is dropped.
    default:            ctx_.printer.report_syntax_error_token(); return PR_DONE;
  }
}
// clang-format on

ValueRead Parser::read_value() {
  lexer_.watch_next_token();
  const int token = evaluator_.evaluate_expression();
  const ValueRead value{token, token == TK_NUMBER ? evaluator_.value() : 0};
  // Anything else that follows is no value, and the statement reports it itself.
  if (lexer_.value_after_dropped_word && value.is_amount()) report_value_after_unknown_word();
  lexer_.value_after_dropped_word.reset();
  return value;
}

void Parser::report_value_after_unknown_word() {
  const Lexer::DroppedWord dropped = std::move(*lexer_.value_after_dropped_word);
  lexer_.value_after_dropped_word.reset();
  // `frame buttton` above `mindigts 7` would read as `frame 7`, and the rewrite
  // would then lose both lines: the script fails to parse and is kept as it is.
  value_after_unknown_word = true;
  SourcePosition& position = ctx_.position;
  const unsigned line = position.line_number;
  std::string token_text = position.token_text;
  position.line_number = dropped.line;
  position.token_text = dropped.word;
  ctx_.printer.report_syntax_error("Unknown word where a value belongs; the script is left unchanged");
  position.line_number = line;
  position.token_text = std::move(token_text);
}

Text Parser::copy_token_text(int line_offset) {
  try {
    // A script text ends at its first NUL byte, like every text the state holds.
    return std::string(lexer_.token_text().c_str());
  } catch (const std::bad_alloc&) {
    ctx_.position.line_number += line_offset;
    ctx_.printer.report_parser_out_of_memory();
    ctx_.position.line_number -= line_offset;
    return std::nullopt;
  }
}

ParseResult Parser::unexpected_eof() {
  ctx_.printer.report_syntax_error("Unexpected end of file");
  return PR_ABORT;
}

ParseResult Parser::reject(int token, const char* message) {
  if (token == TK_EOF) return unexpected_eof();
  ctx_.printer.report_syntax_error(message);
  unread(token);
  return PR_DONE;
}

ParseResult Parser::parse_switch(int& flag, bool none_clears, bool default_clears) {
  const int token = next();
  const bool clears = (token == TK_NONE && none_clears) || (token == TK_DEFAULT && default_clears);
  if (!clears) unread(token);
  if (storing()) flag = clears ? 0 : 1;
  return PR_DONE;
}

bool Parser::too_deep(const char* message) {
  if (nesting < kMaxNesting) return false;
  ctx_.printer.report_syntax_error(message);
  return true;
}

}  // namespace tks
