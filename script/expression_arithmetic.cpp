#include "script/expression_arithmetic.h"

#include "script/token.h"

namespace tks {

namespace {

using u64 = std::uint64_t;

u64 as_unsigned(std::int64_t v) { return static_cast<u64>(v); }
std::int64_t as_signed(u64 v) { return static_cast<std::int64_t>(v); }

/// -1, 0 or 1 as `left` is below, equal to or above `right`.
int compare(std::int64_t left, std::int64_t right, bool is_signed) {
  if (is_signed) return left < right ? -1 : (left > right ? 1 : 0);
  const u64 l = as_unsigned(left);
  const u64 r = as_unsigned(right);
  return l < r ? -1 : (l > r ? 1 : 0);
}

std::int64_t divide(std::int64_t left, std::int64_t right, bool is_signed) {
  if (right == 0) return left;
  if (!is_signed) return as_signed(as_unsigned(left) / as_unsigned(right));
  // The one quotient that overflows wraps around to itself.
  if (right == -1) return as_signed(0 - as_unsigned(left));
  return left / right;
}

std::int64_t remainder(std::int64_t left, std::int64_t right, bool is_signed) {
  if (right == 0) return left;
  if (!is_signed) return as_signed(as_unsigned(left) % as_unsigned(right));
  if (right == -1) return 0;
  return left % right;
}

std::int64_t shift_right(std::int64_t left, std::int64_t right, bool is_signed) {
  const unsigned places = as_unsigned(right) % 64;
  if (is_signed) return left >> places;  // fills with the sign bit
  return as_signed(as_unsigned(left) >> places);
}

}  // namespace

std::int64_t apply_binary(int op, std::int64_t left, std::int64_t right, bool is_signed) {
  const u64 l = as_unsigned(left);
  const u64 r = as_unsigned(right);
  switch (op) {
    case '+':
    case TK_INC:
    case TK_DEC:  // `a -- b` is `a - (-b)`
      return as_signed(l + r);
    case '-':
      return as_signed(l - r);
    case '*':
      return as_signed(l * r);
    case '/':
      return divide(left, right, is_signed);
    case '%':
      return remainder(left, right, is_signed);
    case TK_SHL:
      return as_signed(l << (r % 64));
    case TK_SHR:
      return shift_right(left, right, is_signed);
    case '<':
      return compare(left, right, is_signed) < 0;
    case '>':
      return compare(left, right, is_signed) > 0;
    case TK_LE:
      return compare(left, right, is_signed) <= 0;
    case TK_GE:
      return compare(left, right, is_signed) >= 0;
    case TK_SIGN:
      return compare(left, right, is_signed);
    case '=':
    case TK_EQ:
      return left == right;
    case TK_NE:
      return left != right;
    case '&':
      return as_signed(l & r);
    case '^':
      return as_signed(l ^ r);
    case '|':
      return as_signed(l | r);
    case TK_LAND:
      return left != 0 && right != 0;
    case TK_LXOR:
      return (left != 0) != (right != 0);
    case TK_LOR:
      return left != 0 || right != 0;
    default:
      return left;
  }
}

std::int64_t apply_unary(int op, std::int64_t operand, bool is_signed) {
  switch (op) {
    case '-':
      return as_signed(0 - as_unsigned(operand));
    case '!':
      return operand == 0;
    case '~':
      return as_signed(~as_unsigned(operand));
    case '\\':
      // The lowest signed value stays itself.
      return is_signed && operand < 0 ? as_signed(0 - as_unsigned(operand)) : operand;
    case TK_SIGN:
      if (is_signed) return operand > 0 ? 1 : (operand < 0 ? -1 : 0);
      return operand != 0;
    default:  // `+`, `++` and `--` leave the operand as it is
      return operand;
  }
}

}  // namespace tks
