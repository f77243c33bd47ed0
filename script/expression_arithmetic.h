#pragma once
// The arithmetic of expressions: 64-bit values that wrap modulo 2^64, where
// the signed mode decides division, remainder, ordering, right shift,
// absolute value and sign.

#include <cstdint>

namespace tks {

/// The value of `left op right` for a binary operator token (`+`, TK_INC,
/// `-`, TK_DEC, `*`, `/`, `%`, TK_SHL, TK_SHR, `<`, `>`, TK_LE, TK_GE,
/// TK_SIGN, `=`, TK_EQ, TK_NE, `&`, `^`, `|`, TK_LAND, TK_LXOR, TK_LOR).
/// Division and remainder by 0 give `left`; shift counts are taken modulo 64.
std::int64_t apply_binary(int op, std::int64_t left, std::int64_t right, bool is_signed);

/// The value of a prefix operator (`-`, `+`, `!`, `~`, `\`, TK_SIGN, TK_INC,
/// TK_DEC) applied to `operand`.
std::int64_t apply_unary(int op, std::int64_t operand, bool is_signed);

}  // namespace tks
