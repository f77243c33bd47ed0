#pragma once
// The expression evaluator: parses one expression and computes its value as it goes.

#include <cstdint>

#include "script/lexer.h"

namespace tks {

/// Deepest nesting of parentheses, prefix operators, right-grouping operators
/// and conditionals that an expression may have, so that a hostile script
/// cannot exhaust the stack. Deeper expressions report "Expression nested too
/// deeply" and end the input, as its end would.
inline constexpr int kMaxExpressionNesting = 1000;

class ExpressionEvaluator {
 public:
  ExpressionEvaluator(RunContext& ctx, Lexer& lexer) : ctx_(ctx), lexer_(lexer) {}

  /// TK_NUMBER on success (result in `value()`, the ending token un-read);
  /// -1 when the input ended before an operand; otherwise the token that
  /// could not start an expression (already read, for the caller to report).
  int evaluate_expression();
  /// The result of the last successful evaluation.
  std::int64_t value() const { return expression_value_; }

 private:
  /// Level 1 under one more nesting: the `?` and `:` of one whole expression.
  int parse_conditional();
  /// One level of precedence from 2 (logical or) to 13 (unary); TK_NUMBER, -1
  /// or the token that could not start an operand, as evaluate_expression.
  int parse_level(int level);
  /// The rest of a left-grouping level once its first operand is in: loops over its operators.
  int continue_left_level(int level);
  /// The rest of a right-grouping level (equality, order, shift) once its left
  /// operand is in: its right operand is the level again.
  int continue_right_level(int level);
  int parse_unary();
  /// The primary that `token` (already read) starts.
  int parse_primary(int token);
  /// Reports a missing right operand of a left-grouping level and un-reads what came instead.
  void report_missing_operand(int found);
  int report(const char* message);
  /// Enters one more nesting; false (after reporting once) when that is too deep.
  bool enter_nesting();
  bool is_signed() const { return ctx_.state.signed_count == 1; }

  RunContext& ctx_;                    ///< state (vars, signed mode) and printer
  Lexer& lexer_;                       ///< token source
  std::int64_t expression_value_ = 0;  ///< the accumulator
  bool unary_report_ = false;          ///< report "Expected integral value" once per chain
  int nesting_ = 0;                    ///< open parentheses, unary operators, right operands, `?` parts
  bool too_deep_ = false;              ///< the nesting limit was hit; unwinding to the outermost call
};

}  // namespace tks
