#pragma once
// The expression evaluator: parses one expression and computes its value as it goes.

#include <cstdint>

#include "script/lexer.h"

namespace tks {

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
  RunContext& ctx_;                 ///< state (vars, signed mode) and printer
  Lexer& lexer_;                    ///< token source
  std::int64_t expression_value_ = 0;  ///< the accumulator
  bool value_pending_ = false;      ///< a combined value waits as the next operand
  bool unary_report_ = false;       ///< report "Expected integral value" once per chain
};

}  // namespace tks
