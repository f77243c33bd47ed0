#pragma once
// The statement parser's inner shape, shared by its per-family source files
// and by the tests, which drive it one statement at a time.

#include <array>
#include <cstdint>
#include <string>

#include "script/expression.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "script/rules.h"
#include "script/run_context.h"

namespace tks {

/// Blocks, bodies and included files nested deeper than this are refused, so
/// that no script can run the parser's recursion off the end of the stack.
inline constexpr int kMaxNesting = 256;

/// What a value position of a statement held: a number, or the token that
/// stood there instead (`none`, `default`, a keyword, `[`, TK_EOF ...).
struct ValueRead {
  int token;            ///< TK_NUMBER, or the token that could not start an expression
  std::int64_t number;  ///< the value, when `token` is TK_NUMBER

  bool is_number() const { return token == TK_NUMBER; }
  /// A number, or `none`/`default` standing for 0.
  bool is_amount() const { return token == TK_NUMBER || token == TK_NONE || token == TK_DEFAULT; }
  std::int64_t amount() const { return token == TK_NUMBER ? number : 0; }
};

/// The subject and value of an inhibit or relay condition, as read from the script.
/// A text is none only when its copy ran out of memory; the rule is then dropped.
struct RuleSubject {
  Text name;               ///< cookie or environment variable name
  bool is_cookie = false;  ///< `name` names a cookie
  bool is_from = false;    ///< a `from` condition; `name` is kFromEnvName
  RuleOp op = RO_EXACT;    ///< `=` exact, `:=` prefix
  Text value;              ///< the text compared with
};

/// The red, green and blue fields of one colour setting in ScriptState.
using ColourFields = std::array<unsigned ScriptState::*, 3>;

class Parser {
 public:
  Parser(RunContext& ctx, Lexer& lexer)
      : ctx_(ctx), state_(ctx.state), lexer_(lexer), evaluator_(ctx, lexer) {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  /// Reads one statement and stores what it says (nothing while skipping).
  ParseResult parse_statement();
  /// Reads statements until the enclosing block or the input ends.
  ParseResult parse_block();

  int skip_depth = 0;   ///< > 0: inside a branch not taken; statements store nothing
  int open_bodies = 0;  ///< bodies of if/tri/array being read; only its zero-ness is tested
  int block_depth = 0;  ///< `begin` blocks open
  int nesting = 0;      ///< blocks and bodies on the parser's own call stack
  /// A statement's value stood on the line after an unknown word (a misspelt
  /// keyword or value); the parse then fails, so the script is not rewritten.
  bool value_after_unknown_word = false;

 private:
  // --- Shared helpers (parser.cpp) ---
  int next() { return lexer_.next_token(); }
  void unread(int token) { lexer_.pushback_token = token; }
  bool storing() const { return skip_depth == 0; }
  static bool is_text(int token) { return token == TK_STRING || token == TK_VALUE; }
  static bool is_none_or_default(int token) { return token == TK_NONE || token == TK_DEFAULT; }
  /// One expression, or the token that stood in its place.
  ValueRead read_value();
  /// Reports the unknown word that left a value to the next line.
  void report_value_after_unknown_word();
  /// The token's text as the script's string (cut at a NUL byte); nullopt when
  /// memory ran out, which is reported. `line_offset` corrects the reported line.
  Text copy_token_text(int line_offset = 0);
  /// "Unexpected end of file": the statement is cut off.
  ParseResult unexpected_eof();
  /// The statement met `token` where its grammar allows none: at the end of
  /// input it is cut off; otherwise `message` is reported and `token` un-read.
  ParseResult reject(int token, const char* message);
  /// A trailing `none`/`default` clears `flag`; any other token is un-read and sets it.
  ParseResult parse_switch(int& flag, bool none_clears, bool default_clears);
  /// True (with the report) when a nested construct would go deeper than kMaxNesting.
  bool too_deep(const char* message);

  // --- Graphics and colours (parser_graphics.cpp) ---
  ParseResult parse_shebang();
  ParseResult parse_graphic(int id);
  ParseResult parse_graphic_path(int id);
  ParseResult parse_graphic_array(int id);
  ParseResult parse_colour(const ColourFields& fields);
  ParseResult parse_colorize();
  unsigned colour_component(std::int64_t value, bool warn);

  // --- Layout (parser_layout.cpp) ---
  ParseResult parse_frame();
  ParseResult parse_pad();
  ParseResult parse_kern();
  ParseResult parse_align();
  ParseResult parse_align_class(int kern_class);
  void set_alignment(bool horizontal, int kern_class, int where, int offset);
  ParseResult parse_shift();
  ParseResult parse_shift_amount(int& flag, unsigned& pixels);
  /// `word` is TK_VERTICAL or TK_HORIZONTAL.
  ParseResult parse_direction(int word);

  // --- Counter text and script options (parser_text.cpp) ---
  ParseResult parse_text_char(int id);
  ParseResult parse_text_char_value(int id);
  ParseResult parse_group();
  void store_group_size(std::int64_t size);
  ParseResult parse_reverse();
  ParseResult parse_mindigits();
  ParseResult parse_expires();

  // --- Counting and time (parser_counting.cpp) ---
  ParseResult parse_assignment(int index);
  /// `word` is TK_SIGNED or TK_UNSIGNED.
  ParseResult parse_signedness(int word);
  ParseResult parse_increment();
  ParseResult parse_fudge();
  ParseResult parse_sigma();
  ParseResult parse_push();
  ParseResult parse_reset();
  ParseResult parse_stamp();
  ParseResult parse_time_zone(int zone);

  // --- Actions (parser_actions.cpp) ---
  ParseResult parse_print();
  ParseResult parse_redirect();
  ParseResult parse_cookie();
  ParseResult parse_fork();

  // --- Rules (parser_rules.cpp) ---
  ParseResult parse_inhibit(InhibitAction action);
  ParseResult parse_relay(RelayAction action);
  ParseResult parse_relay_condition(RelayAction action, Text url, RuleCondition when);
  /// Reads a condition's subject and value; false, with the statement's result in
  /// `failure`, when it is malformed or cut off.
  bool read_condition(RuleSubject& subject, ParseResult& failure);

  // --- Blocks and control flow (parser_blocks.cpp) ---
  ParseResult parse_begin();
  ParseResult parse_body(bool skipped);
  ParseResult parse_if();
  ParseResult parse_tri();
  ParseResult parse_array();
  ParseResult parse_include();
  ParseResult parse_end_of_input();

  RunContext& ctx_;                ///< the run: printer and message position
  ScriptState& state_;             ///< where statements store
  Lexer& lexer_;                   ///< token source
  ExpressionEvaluator evaluator_;  ///< numbers of the statements
};

}  // namespace tks
