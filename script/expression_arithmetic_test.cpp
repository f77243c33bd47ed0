#include "script/expression_arithmetic.h"

#include <gtest/gtest.h>

#include <limits>

#include "script/token.h"

namespace tks {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(ExpressionArithmetic, BinaryOperatorsWrapAndFollowTheMode) {
  struct Case {
    const char* name;
    int op;
    std::int64_t left;
    std::int64_t right;
    std::int64_t when_unsigned;
    std::int64_t when_signed;
  };
  const Case cases[] = {
      {"sum wraps", '+', kMax, 1, kMin, kMin},
      {"difference wraps", '-', kMin, 1, kMax, kMax},
      {"double minus adds", TK_DEC, 5, 3, 8, 8},
      {"low bits of the product", '*', kMin, 3, kMin, kMin},
      {"division by zero", '/', 7, 0, 7, 7},
      {"remainder by zero", '%', -7, 0, -7, -7},
      {"lowest by minus one", '/', kMin, -1, 0, kMin},
      {"its remainder", '%', kMin, -1, kMin, 0},
      {"truncation toward zero", '/', -7, 2, 9223372036854775804, -3},
      {"remainder takes the sign of the left", '%', -7, 2, 1, -1},
      {"left shift modulo 64", TK_SHL, 1, 65, 2, 2},
      {"negative shift count", TK_SHL, 1, -1, kMin, kMin},
      {"right shift fill", TK_SHR, -8, 1, 9223372036854775804, -4},
      {"right shift modulo 64", TK_SHR, 8, 66, 2, 2},
      {"order", '<', -1, 0, 0, 1},
      {"three-way", TK_SIGN, -1, 1, 1, -1},
      {"logical exclusive or", TK_LXOR, 2, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply_binary(c.op, c.left, c.right, false), c.when_unsigned);
    EXPECT_EQ(apply_binary(c.op, c.left, c.right, true), c.when_signed);
  }
}

TEST(ExpressionArithmetic, PrefixOperators) {
  struct Case {
    const char* name;
    int op;
    std::int64_t operand;
    std::int64_t when_unsigned;
    std::int64_t when_signed;
  };
  const Case cases[] = {
      {"negation wraps", '-', kMin, kMin, kMin},
      {"absolute value", '\\', -3, -3, 3},
      {"absolute value of the lowest", '\\', kMin, kMin, kMin},
      {"sign", TK_SIGN, -3, 1, -1},
      {"sign of zero", TK_SIGN, 0, 0, 0},
      {"not", '!', 0, 1, 1},
      {"complement", '~', 0, -1, -1},
      {"double plus leaves it", TK_INC, -4, -4, -4},
      {"double minus leaves it", TK_DEC, -4, -4, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(apply_unary(c.op, c.operand, false), c.when_unsigned);
    EXPECT_EQ(apply_unary(c.op, c.operand, true), c.when_signed);
  }
}

}  // namespace
}  // namespace tks
