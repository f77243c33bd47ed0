// Operators and punctuation: single characters, and pairs joined even across
// blanks and newlines.

#include <span>

#include "script/lexer_impl.h"

namespace tks {

namespace {

/// A second character and the token the pair makes.
struct Pairing {
  int partner;  ///< the second character
  int token;    ///< the pair's token
};

constexpr Pairing kNe[] = {{'=', TK_NE}};
constexpr Pairing kModAssign[] = {{'=', TK_MOD_ASSIGN}};
constexpr Pairing kMulAssign[] = {{'=', TK_MUL_ASSIGN}};
constexpr Pairing kDivAssign[] = {{'=', TK_DIV_ASSIGN}};
constexpr Pairing kAssign[] = {{'=', TK_ASSIGN}};
constexpr Pairing kEq[] = {{'=', TK_EQ}};
constexpr Pairing kAmpersand[] = {{'&', TK_LAND}, {'=', TK_AND_ASSIGN}};
constexpr Pairing kBar[] = {{'|', TK_LOR}, {'=', TK_OR_ASSIGN}};
constexpr Pairing kCaret[] = {{'^', TK_LXOR}, {'=', TK_XOR_ASSIGN}};
constexpr Pairing kPlus[] = {{'+', TK_INC}, {'=', TK_ADD_ASSIGN}};
constexpr Pairing kMinus[] = {{'-', TK_DEC}, {'=', TK_SUB_ASSIGN}};
constexpr Pairing kLess[] = {{'=', TK_LE}, {'>', TK_SIGN}, {'<', TK_SHL}};
constexpr Pairing kGreater[] = {{'=', TK_GE}, {'>', TK_SHR}};

/// The pairs that can follow each operator character; empty for the others.
std::span<const Pairing> pairings_of(int c) {
  switch (c) {
    case '!':
      return kNe;
    case '%':
      return kModAssign;
    case '*':
      return kMulAssign;
    case '/':
      return kDivAssign;
    case ':':
      return kAssign;
    case '=':
      return kEq;
    case '&':
      return kAmpersand;
    case '|':
      return kBar;
    case '^':
      return kCaret;
    case '+':
      return kPlus;
    case '-':
      return kMinus;
    case '<':
      return kLess;
    case '>':
      return kGreater;
    default:
      return {};
  }
}

bool is_separator(int c) { return c == '\'' || c == ',' || c == '.' || c == ';'; }

}  // namespace

int Lexer::Impl::read_operator(int c) {
  text().assign(1, static_cast<char>(c));
  if (is_separator(c)) return owner.expression_depth > 0 ? c : kDropped;
  const std::span<const Pairing> pairings = pairings_of(c);
  if (pairings.empty()) return c;
  const int second = next_nonblank_char();
  for (const Pairing& pairing : pairings) {
    if (second == pairing.partner) {
      text().push_back(static_cast<char>(second));
      return pairing.token;
    }
  }
  // Also the `}` that ended an included file: it now waits on the outer stream.
  unget(second);
  return c;
}

}  // namespace tks
