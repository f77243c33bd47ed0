// The evaluator parses by recursive descent and computes as it goes; values
// live only in the recursion and the accumulator, so nothing is allocated.

#include "script/expression.h"

#include "script/expression_arithmetic.h"

namespace tks {

namespace {

constexpr int kLowestLevel = 2;  // logical or; the conditional sits above it
constexpr int kUnaryLevel = 13;

constexpr char kUnexpectedEnd[] = "Unexpected end of file";
constexpr char kExpectedNumeric[] = "Expected numeric expression";
constexpr char kExpectedIntegral[] = "Expected integral value";
constexpr char kMissingParenthesis[] = "Missing parenthesis";
constexpr char kNestedTooDeeply[] = "Expression nested too deeply";

/// Whether `token` is a binary operator of `level`.
bool is_operator_of(int level, int token) {
  switch (level) {
    case 2:
      return token == TK_LOR;
    case 3:
      return token == TK_LXOR;
    case 4:
      return token == TK_LAND;
    case 5:
      return token == '|';
    case 6:
      return token == '^';
    case 7:
      return token == '&';
    case 8:
      return token == '=' || token == TK_EQ || token == TK_NE;
    case 9:
      return token == '<' || token == '>' || token == TK_LE || token == TK_GE || token == TK_SIGN;
    case 10:
      return token == TK_SHL || token == TK_SHR;
    case 11:
      return token == '+' || token == '-' || token == TK_INC || token == TK_DEC;
    case 12:
      return token == '*' || token == '/' || token == '%';
    default:
      return false;
  }
}

/// Equality, order and shift group to the right.
bool groups_right(int level) { return level >= 8 && level <= 10; }

bool is_prefix_operator(int token) {
  return token == '-' || token == '+' || token == '!' || token == '~' || token == '\\' || token == TK_SIGN ||
         token == TK_INC || token == TK_DEC;
}

}  // namespace

int ExpressionEvaluator::evaluate_expression() {
  if (!enter_nesting()) return -1;
  const int result = parse_conditional();
  --nesting_;
  if (too_deep_ && nesting_ == 0) {
    // Back at the caller's level: the input is gone, as if it had ended.
    too_deep_ = false;
    unary_report_ = false;
    return -1;
  }
  return result;
}

int ExpressionEvaluator::parse_conditional() {
  ++lexer_.expression_depth;
  const int result = parse_level(kLowestLevel);
  // Lowered before the next token is read, so that a separator that ended the
  // expression is dropped when it is read again.
  --lexer_.expression_depth;
  if (result != TK_NUMBER) return result;
  const std::int64_t condition = expression_value_;
  int token = lexer_.next_token();
  if (token != '?') {
    lexer_.pushback_token = token;
    return TK_NUMBER;
  }
  token = evaluate_expression();
  if (token != TK_NUMBER) {
    report(kExpectedNumeric);
    lexer_.pushback_token = token;
    expression_value_ = condition;
    return TK_NUMBER;
  }
  const std::int64_t when_true = expression_value_;
  token = lexer_.next_token();
  if (token != ':') {
    // `c ? t` is the default operator: c unless it is 0.
    lexer_.pushback_token = token;
    expression_value_ = condition != 0 ? condition : when_true;
    return TK_NUMBER;
  }
  token = evaluate_expression();
  if (token != TK_NUMBER) {
    report(kExpectedNumeric);
    lexer_.pushback_token = token;
    expression_value_ = condition != 0 ? when_true : 0;
    return TK_NUMBER;
  }
  if (condition != 0) expression_value_ = when_true;
  return TK_NUMBER;
}

int ExpressionEvaluator::parse_level(int level) {
  if (level >= kUnaryLevel) return parse_unary();
  // The left operand is parsed here rather than in the helpers, so that each
  // level costs one stack frame on the way down to a nested parenthesis.
  const int result = parse_level(level + 1);
  if (result != TK_NUMBER) return result;
  return groups_right(level) ? continue_right_level(level) : continue_left_level(level);
}

int ExpressionEvaluator::continue_left_level(int level) {
  for (;;) {
    const int op = lexer_.next_token();
    if (!is_operator_of(level, op)) {
      lexer_.pushback_token = op;
      return TK_NUMBER;
    }
    const std::int64_t left = expression_value_;
    const int right = parse_level(level + 1);
    if (right != TK_NUMBER) {
      expression_value_ = left;
      report_missing_operand(right);
      return TK_NUMBER;
    }
    expression_value_ = apply_binary(op, left, expression_value_, is_signed());
  }
}

int ExpressionEvaluator::continue_right_level(int level) {
  const int op = lexer_.next_token();
  if (!is_operator_of(level, op)) {
    lexer_.pushback_token = op;
    return TK_NUMBER;
  }
  const std::int64_t left = expression_value_;
  if (!enter_nesting()) return -1;
  const int right = parse_level(level);
  --nesting_;
  if (right != TK_NUMBER) {
    // A missing operand drops the operator without a message.
    lexer_.pushback_token = right;
    expression_value_ = left;
    return TK_NUMBER;
  }
  expression_value_ = apply_binary(op, left, expression_value_, is_signed());
  return TK_NUMBER;
}

int ExpressionEvaluator::parse_unary() {
  const int op = lexer_.next_token();
  if (!is_prefix_operator(op)) return parse_primary(op);
  unary_report_ = true;
  if (!enter_nesting()) return -1;
  const int operand = parse_unary();
  --nesting_;
  if (operand == TK_NUMBER) {
    expression_value_ = apply_unary(op, expression_value_, is_signed());
    return TK_NUMBER;
  }
  if (operand == TK_EOF) return TK_EOF;
  // Only the innermost operator of a chain complains.
  if (unary_report_) {
    unary_report_ = false;
    report(kExpectedIntegral);
  }
  return operand;
}

int ExpressionEvaluator::parse_primary(int token) {
  const ScriptState& state = ctx_.state;
  switch (token) {
    case TK_NUMBER:
    case TK_VALUE:
      expression_value_ = lexer_.token_value;
      return TK_NUMBER;
    case TK_VARIABLE: {
      const auto index = static_cast<std::uint64_t>(lexer_.token_value);
      expression_value_ = index < state.vars.size() ? state.vars[index] : 0;
      return TK_NUMBER;
    }
    case TK_SIGNED:
      expression_value_ = state.signed_count == 1;
      return TK_NUMBER;
    case TK_UNSIGNED:
      expression_value_ = state.signed_count == 0;
      return TK_NUMBER;
    case '(':
      break;
    default:
      return token;
  }
  const int inner = evaluate_expression();
  if (inner == TK_EOF) {
    report(kUnexpectedEnd);
    return TK_EOF;
  }
  if (inner != TK_NUMBER) {
    report(kExpectedNumeric);
    return '(';
  }
  const int closing = lexer_.next_token();
  if (closing != ')') {
    report(kMissingParenthesis);
    lexer_.pushback_token = closing;
  }
  return TK_NUMBER;
}

void ExpressionEvaluator::report_missing_operand(int found) {
  if (found == TK_EOF) {
    report(kUnexpectedEnd);
    return;
  }
  report(kExpectedNumeric);
  lexer_.pushback_token = found;
}

int ExpressionEvaluator::report(const char* message) {
  // While unwinding from too deep a nesting, the end of input is no news.
  if (too_deep_) return 1;
  return ctx_.printer.report_syntax_error(message);
}

bool ExpressionEvaluator::enter_nesting() {
  if (too_deep_) return false;
  if (nesting_ >= kMaxExpressionNesting) {
    report(kNestedTooDeeply);
    too_deep_ = true;
    lexer_.abandon_input();
    return false;
  }
  ++nesting_;
  return true;
}

}  // namespace tks
